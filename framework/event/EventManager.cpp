#include "framework/event/EventManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace Zor::Event {

EventManager::~EventManager() = default;

void EventManager::RegisterListener(int eventName, IEventListener& listener, int priority) {
    std::vector<ListenerContainer>& list = m_eventListeners[eventName];
    for (const ListenerContainer& container : list) {
        if (&container.Listener() == &listener) {
            engine::Log::Exception("[EventManager] - RegisterListener(" + std::to_string(eventName) + ")",
                                   DuplicateListenerError());
            // The order stays; the snapshot picks up the entry that ListenForEvent may have replaced.
            Rebuild(eventName, list);
            return;
        }
    }
    const ListenerContainer added(listener, priority);
    auto at = std::upper_bound(list.begin(), list.end(), added,
                               [](const auto& a, const auto& b) { return a.CompareTo(&b) < 0; });
    list.insert(at, added);
    Rebuild(eventName, list);
}

void EventManager::RemoveListener(int eventName, IEventListener& listener) {
    auto it = m_eventListeners.find(eventName);
    if (it == m_eventListeners.end()) {
        return;
    }
    std::erase_if(it.value(), [&](const ListenerContainer& c) { return &c.Listener() == &listener; });
    Rebuild(eventName, it->second);
}

void EventManager::ForgetListener(IEventListener& listener) {
    auto same = [&](const ListenerContainer& c) { return &c.Listener() == &listener; };
    for (auto it = m_eventListeners.begin(); it != m_eventListeners.end(); ++it) {
        if (std::any_of(it->second.begin(), it->second.end(), same)) {
            std::erase_if(it.value(), same);
            Rebuild(it->first, it->second);
        }
    }
    // Every snapshot a dispatch still walks that held the listener has been replaced by now.
    // Their entries stay alive, since the running callback may be one of them, but lose their
    // owner: an entry the listener replaced or removed earlier in the dispatch would call it.
    for (const auto& snapshot : m_retired) {
        for (Target& target : snapshot->targets) {
            if (target.listener == &listener) {
                target.listener = nullptr;
                if (target.subscription) {
                    target.subscription->Callable = false;
                    target.subscription->Owner = nullptr;
                }
            }
        }
    }
}

void EventManager::Rebuild(int eventName, const std::vector<ListenerContainer>& list) {
    auto fresh = std::make_unique<Snapshot>();
    fresh->targets.reserve(list.size());
    for (const ListenerContainer& container : list) {
        IEventListener& listener = container.Listener();
        auto* own = dynamic_cast<EventListener*>(&listener);
        fresh->targets.push_back(
            Target{&listener, own != nullptr ? own->SubscriptionFor(eventName) : nullptr});
    }
    Slot& slot = m_eventListenerArrays[eventName];
    if (slot.snapshot && slot.snapshot->inUse > 0) {
        slot.snapshot->retired = true;
        m_retired.push_back(std::move(slot.snapshot));
    }
    slot.begin = fresh->targets.data();
    slot.end = fresh->targets.data() + fresh->targets.size();
    slot.snapshot = std::move(fresh);
}

void EventManager::Drop(Snapshot& snapshot) {
    std::erase_if(m_retired, [&](const std::unique_ptr<Snapshot>& s) { return s.get() == &snapshot; });
}

} // namespace Zor::Event
