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

// SendEvent sees the listeners of the moment it started: whatever its callbacks register or
// remove counts from the following SendEvent on, so a listener removed mid-dispatch may still be
// reached by it. Deletion is the exception, taking effect immediately. Ties in priority go to the
// earlier registration.
//
// Each id keeps one sorted list, which is also what a dispatch walks. A registration or removal
// changes it where it lies, with no allocation once it has grown; only when a dispatch is walking
// it does the change go to a copy, the walked list being kept until its last dispatch ends. So
// SendEvent allocates nothing, and neither does subscribing outside a dispatch.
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
        friend class EventManager;

        // Null in a list a dispatch still walks once its listener was deleted.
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
    friend class EventListener;

    struct Target {
        ListenerContainer container;
        // For a listener of exactly EventListener, its entry for the id, called while it is live
        // without going through OnEvent; empty for others, which may override OnEvent.
        EventListener::Entry entry;
    };
    struct Listeners {
        std::vector<Target> list;
        int walkers = 0;
        bool retired = false;
    };

    // The list's range sits beside it in the map, which saves the dispatch a hop.
    struct Slot {
        std::unique_ptr<Listeners> listeners;
        const Target* begin = nullptr;
        const Target* end = nullptr;
    };

    void Register(int eventName, IEventListener& listener, int priority, EventListener::Entry entry);
    // Applies `change` to the slot's list, or to a copy of it when a dispatch walks the one there.
    template <class Change>
    void Update(Slot& slot, Change change);
    void Release(Listeners& listeners) {
        if (--listeners.walkers == 0 && listeners.retired) {
            Drop(listeners);
        }
    }
    void Drop(Listeners& listeners);
    static std::optional<EventResult> Deliver(const Target& target, int eventName, const std::any& eventData);

    tsl::robin_map<int, Slot> m_eventListeners;
    // Lists replaced while a dispatch was walking them.
    std::vector<std::unique_ptr<Listeners>> m_retired;
};

// Inline: the dispatch is the hot path of the game's messaging.
inline std::optional<EventResult> EventManager::Deliver(const Target& target, int eventName,
                                                        const std::any& eventData) {
    if (const EventListener::Entry::Node* node = target.entry.m_node) {
        if (node->callable) {
            return node->data.Callback(eventData);
        }
        if (node->live) {
            return std::nullopt;
        }
    }
    if (IEventListener* listener = target.container.m_listener) {
        return listener->OnEvent(eventName, eventData);
    }
    return std::nullopt;
}

inline std::optional<EventResult> EventManager::SendEvent(int eventName, const std::any& eventData) {
    const auto it = m_eventListeners.find(eventName);
    if (it == m_eventListeners.end()) {
        return std::nullopt;
    }
    const Slot& slot = it->second;
    const Target* target = slot.begin;
    const Target* const end = slot.end;
    Listeners& listeners = *slot.listeners;
    ++listeners.walkers;
    struct Hold {
        EventManager& bus;
        Listeners& listeners;
        ~Hold() { bus.Release(listeners); }
    } hold{*this, listeners};
    for (; target != end; ++target) {
        if (std::optional<EventResult> result = Deliver(*target, eventName, eventData)) {
            return result;
        }
    }
    return std::nullopt;
}

} // namespace Zor::Event
