/*
 * Keeps a listener's callbacks in step with its registrations on the event managers. Each callback
 * sits in a counted node, shared by the table and, for a plain EventListener, the bus's list.
 * Refresh works out the node's callable flag ahead of time, so a dispatch tests one flag instead
 * of the conditions behind it. Entries are killed as they leave the table, which silences the
 * copies held elsewhere, and m_buses records where to unregister.
 */
#include "framework/event/EventListener.h"

#include "framework/core/Singleton.h"
#include "framework/event/EventManager.h"

#include <algorithm>
#include <typeinfo>

namespace Zor::Event {

void EventListener::Table::erase(int eventName) {
    auto it = m_map.find(eventName);
    if (it != m_map.end()) {
        // Erasing drops only the table's reference; a bus list or a running call may still hold
        // the node, so it is marked dead first.
        it->second.Kill();
        m_map.erase(it);
    }
}

void EventListener::Table::clear() {
    for (const auto& [eventName, entry] : m_map) {
        entry.Kill();
    }
    m_map.clear();
}

void EventListener::Table::Put(int eventName, const Entry& entry) {
    // An existing entry is left in place by try_emplace, so the old node is killed before being
    // overwritten. Writing needs value(), as robin_map iterators give const access to the mapped
    // value.
    auto [it, inserted] = m_map.try_emplace(eventName, entry);
    if (!inserted) {
        it->second.Kill();
        it.value() = entry;
    }
}

EventListener::~EventListener() {
    // The table is still filled here; its own destructor kills the entries after this body ends.
    for (const engine::Handle<EventManager>& bus : m_buses) {
        if (EventManager* live = bus.Get()) {
            live->ForgetListener(*this);
        }
    }
}

void EventListener::SetActive(bool active) {
    m_active = active;
    for (const auto& [eventName, entry] : m_eventListeners) {
        entry.Refresh();
    }
    // Comes after the refresh, so an event sent from an override already meets the new flag.
    OnActiveChanged();
}

void EventListener::ListenForEvent(int eventName, EventCallback callback, bool callWhenInactive,
                                   int priority) {
    Entry entry(EventListenerData{std::move(callback), callWhenInactive}, *this);
    // A new node starts with callable false and would not be called directly without this.
    entry.Refresh();
    m_eventListeners.Put(eventName, entry);
    EventManager& bus = Singleton<EventManager>::Instance();
    // Buses that are gone are dropped here, so the list does not grow with each world the listener
    // outlives.
    std::erase_if(m_buses, [](const engine::Handle<EventManager>& known) { return !known; });
    if (std::none_of(m_buses.begin(), m_buses.end(),
                     [&](const engine::Handle<EventManager>& known) { return known.Get() == &bus; })) {
        m_buses.emplace_back(bus);
    }
    // A subclass may override OnEvent, so only this very class has its entries called directly.
    const bool direct = typeid(*this) == typeid(EventListener);
    bus.Register(eventName, *this, priority, direct ? std::move(entry) : Entry());
}

void EventListener::StopListenForEvent(int eventName) {
    if (!m_eventListeners.contains(eventName)) {
        return;
    }
    m_eventListeners.erase(eventName);
    for (const engine::Handle<EventManager>& bus : m_buses) {
        if (EventManager* live = bus.Get()) {
            live->RemoveListener(eventName, *this);
        }
    }
}

// A plain listener is also reached this way when the bus holds an entry that is no longer live;
// the look-up then finds its replacement or nothing.
std::optional<EventResult> EventListener::OnEvent(int eventName, const std::any& eventData) {
    const auto it = m_eventListeners.find(eventName);
    if (it == m_eventListeners.end()) {
        return std::nullopt;
    }
    // Held for the call, which may end the entry or the listener: nothing of `this` is read after.
    const Entry running = it->second;
    return running.Call(eventData);
}

void EventListener::Destroy() {
    for (const engine::Handle<EventManager>& bus : m_buses) {
        if (EventManager* live = bus.Get()) {
            for (const auto& [eventName, entry] : m_eventListeners) {
                live->RemoveListener(eventName, *this);
            }
        }
    }
    // Cleared last, because the loops above take the ids to unregister from the table.
    m_eventListeners.clear();
}

} // namespace Zor::Event
