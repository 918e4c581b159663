// The event bus: calls the listeners of an event id by descending priority until one answers.
#pragma once

#include "engine/core/Component.h"
#include "framework/event/EventListener.h"
#include "framework/event/EventResult.h"
#include "framework/event/IEventListener.h"

#include <tsl/robin_map.h>

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Zor::Event {

// Raised (and logged) when a listener registers twice for one id.
class DuplicateListenerError : public std::logic_error {
public:
    DuplicateListenerError()
        : std::logic_error("[EventManager] - Listener is already registered for this object.") {}
};

// A dispatch walks the listeners as they were when it began: registrations and removals made
// by callbacks take effect from the next SendEvent, and a listener removed during a dispatch is
// still called later in it. Only a listener that is deleted is skipped at once.
// Listeners of equal priority are called in the order they registered.
// SendEvent allocates nothing: each id keeps an immutable snapshot of its listeners, rebuilt on
// every registration and removal, and a dispatch keeps the snapshot it walks alive. For an
// EventListener the snapshot holds its entry, so the callback is called without a look-up.
class EventManager : public engine::Component {
public:
    class ListenerContainer {
    public:
        ListenerContainer(IEventListener& listener, int priority)
            : m_listener(&listener), m_priority(priority) {}

        IEventListener& Listener() const { return *m_listener; }
        void SetListener(IEventListener& listener) { m_listener = &listener; }
        int Priority() const { return m_priority; }
        void SetPriority(int priority) { m_priority = priority; }

        // Negative when this one comes first, that is when its priority is higher; 0 for none.
        int CompareTo(const ListenerContainer* other) const {
            if (other == nullptr) {
                return 0;
            }
            return (other->m_priority > m_priority) - (other->m_priority < m_priority);
        }

    private:
        IEventListener* m_listener;
        int m_priority;
    };

    EventManager() = default;
    ~EventManager() override;

    void RegisterListener(int eventName, IEventListener& listener, int priority);
    void RemoveListener(int eventName, IEventListener& listener);
    std::optional<EventResult> SendEvent(int eventName, const std::any& eventData = {});
    // Takes a listener that is going away off every id, and out of any dispatch under way.
    void ForgetListener(IEventListener& listener);

private:
    struct Target {
        IEventListener* listener;
        std::shared_ptr<EventListener::Subscription> subscription;
    };
    struct Snapshot {
        std::vector<Target> targets;
        int inUse = 0;
        bool retired = false;
    };
    // The snapshot's range sits beside it in the map, which saves the dispatch a hop.
    struct Slot {
        std::unique_ptr<Snapshot> snapshot;
        const Target* begin = nullptr;
        const Target* end = nullptr;
    };

    static std::optional<EventResult> Deliver(const Target& target, int eventName, const std::any& eventData);
    void Rebuild(int eventName, const std::vector<ListenerContainer>& list);
    void Release(Snapshot& snapshot) {
        if (--snapshot.inUse == 0 && snapshot.retired) {
            Drop(snapshot);
        }
    }
    void Drop(Snapshot& snapshot);

    tsl::robin_map<int, std::vector<ListenerContainer>> m_eventListeners;
    tsl::robin_map<int, Slot> m_eventListenerArrays;
    // Replaced snapshots that a dispatch is still walking.
    std::vector<std::unique_ptr<Snapshot>> m_retired;
};

// Inline: the dispatch is the hot path of the game's messaging.
inline std::optional<EventResult> EventManager::Deliver(const Target& target, int eventName,
                                                        const std::any& eventData) {
    if (const EventListener::Subscription* subscription = target.subscription.get()) {
        if (subscription->Callable) {
            return subscription->Data.Callback(eventData);
        }
        if (!subscription->Live && subscription->Owner != nullptr) {
            // Replaced or removed since the snapshot was taken: the listener decides.
            return subscription->Owner->OnEvent(eventName, eventData);
        }
        return std::nullopt;
    }
    if (target.listener != nullptr) {
        return target.listener->OnEvent(eventName, eventData);
    }
    return std::nullopt;
}

inline std::optional<EventResult> EventManager::SendEvent(int eventName, const std::any& eventData) {
    auto it = m_eventListenerArrays.find(eventName);
    if (it == m_eventListenerArrays.end()) {
        return std::nullopt;
    }
    const Slot& slot = it->second;
    const Target* target = slot.begin;
    const Target* const end = slot.end;
    Snapshot& snapshot = *slot.snapshot;
    ++snapshot.inUse;
    struct Hold {
        EventManager& bus;
        Snapshot& snapshot;
        ~Hold() { bus.Release(snapshot); }
    } hold{*this, snapshot};
    for (; target != end; ++target) {
        if (std::optional<EventResult> result = Deliver(*target, eventName, eventData)) {
            return result;
        }
    }
    return std::nullopt;
}

} // namespace Zor::Event
