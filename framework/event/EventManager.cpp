/*
 * Maintains the listener list of each event id, sorted by priority. Changes go through Update,
 * which edits the list in place, or swaps in a copy while a dispatch walks it, and then renews the
 * range that SendEvent reads. Swapped-out lists wait in m_retired until their last walker's
 * Release calls Drop. ForgetListener edits those lists as well, since they hold raw pointers that
 * would outlast the listener.
 */
#include "framework/event/EventManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace Zor::Event {

namespace {

// Meant for the lists in the slots: a retired list can hold null listeners, which Listener() would
// dereference.
template <class List>
auto Find(List& list, const IEventListener& listener) {
    return std::find_if(list.begin(), list.end(),
                        [&](const auto& target) { return &target.container.Listener() == &listener; });
}

} // namespace

EventManager::~EventManager() = default;

template <class Change>
void EventManager::Update(Slot& slot, Change change) {
    if (!slot.listeners) {
        slot.listeners = std::make_unique<Listeners>();
    } else if (slot.listeners->walkers > 0) {
        auto copy = std::make_unique<Listeners>();
        // Only the targets are copied. The new list starts with no walkers and not retired, so
        // further changes during the same dispatch edit it in place unless a nested dispatch is
        // walking it.
        copy->list = slot.listeners->list;
        slot.listeners->retired = true;
        m_retired.push_back(std::move(slot.listeners));
        slot.listeners = std::move(copy);
    }
    std::vector<Target>& list = slot.listeners->list;
    change(list);
    // An insertion or removal can move the storage or change its length, so the range is taken
    // again after each change.
    slot.begin = list.data();
    slot.end = list.data() + list.size();
}

void EventManager::RegisterListener(int eventName, IEventListener& listener, int priority) {
    // With an empty entry the dispatch goes through OnEvent.
    Register(eventName, listener, priority, {});
}

void EventManager::Register(int eventName, IEventListener& listener, int priority,
                            EventListener::Entry entry) {
    // This may add a slot and rehash the map in mid-dispatch; SendEvent copes by reading its range
    // and list before the first callback.
    Slot& slot = m_eventListeners[eventName];
    if (slot.listeners) {
        std::vector<Target>& list = slot.listeners->list;
        if (auto known = Find(list, listener); known != list.end()) {
            engine::Log::Exception("[EventManager] - RegisterListener(" + std::to_string(eventName) + ")",
                                   DuplicateListenerError());
            // The place and priority stay; the entry that ListenForEvent replaced does not.
            if (!(known->entry == entry)) {
                Update(slot, [&](std::vector<Target>& writable) {
                    // Searched again because writable may be a fresh copy, into which known does
                    // not point.
                    Find(writable, listener)->entry = std::move(entry);
                });
            }
            return;
        }
    }
    const ListenerContainer added(listener, priority);
    Update(slot, [&](std::vector<Target>& list) {
        // Finds the first target of lower priority, which keeps equals in order of registration:
        // adding a 5 to 10, 5, 0 gives 10, 5, new 5, 0.
        auto at = std::upper_bound(
            list.begin(), list.end(), added,
            [](const ListenerContainer& a, const Target& b) { return a.CompareTo(&b.container) < 0; });
        list.insert(at, Target{added, std::move(entry)});
    });
}

void EventManager::RemoveListener(int eventName, IEventListener& listener) {
    auto it = m_eventListeners.find(eventName);
    if (it == m_eventListeners.end()) {
        return;
    }
    const std::vector<Target>& list = it->second.listeners->list;
    // Checked before Update, so a listener that is not in the list does not cause a copy.
    if (Find(list, listener) != list.end()) {
        Update(it.value(), [&](std::vector<Target>& writable) { writable.erase(Find(writable, listener)); });
    }
}

void EventManager::ForgetListener(IEventListener& listener) {
    // Update changes lists but adds or removes no map entries, so the iterator stays valid; a slot
    // whose list becomes empty remains.
    for (auto it = m_eventListeners.begin(); it != m_eventListeners.end(); ++it) {
        const std::vector<Target>& list = it->second.listeners->list;
        if (Find(list, listener) != list.end()) {
            Update(it.value(),
                   [&](std::vector<Target>& writable) { writable.erase(Find(writable, listener)); });
        }
    }
    // Every list a dispatch still walks that held the listener has been replaced by now.
    for (const auto& retired : m_retired) {
        for (Target& target : retired->list) {
            if (target.container.m_listener == &listener) {
                // Set to null rather than erased, as erasing would shift the targets under the
                // dispatch walking them; Deliver passes over a null listener.
                target.container.m_listener = nullptr;
            }
        }
    }
}

void EventManager::Drop(Listeners& listeners) {
    // This frees the list that listeners refers to, so the caller must not touch it afterwards.
    std::erase_if(m_retired, [&](const std::unique_ptr<Listeners>& l) { return l.get() == &listeners; });
}

} // namespace Zor::Event
