// A subscriber's table of callbacks by event id, registered with the bus.
#pragma once

#include "engine/core/Handle.h"
#include "framework/core/IDestroyable.h"
#include "framework/event/EventResult.h"
#include "framework/event/IEventListener.h"

#include <tsl/robin_map.h>

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Zor::Event {

class EventManager;

// SetActive always ends in OnActiveChanged, also when the flag keeps its value. The initial flag
// is announced by MakeListener after construction, as a base constructor would only reach this
// class's version: create subclasses that override OnActiveChanged through MakeListener.
//
// The table is the truth: an entry replaced, or removed by any path, is not called again. The bus
// calls OnEvent, which a subclass may override; for a listener of exactly this class it calls the
// live entry directly, which is what OnEvent would do, without the look-up. A listener that is
// deleted leaves every bus it registered with, and a dispatch under way skips it.
class EventListener : public IEventListener, public Zor::IDestroyable {
public:
    using EventCallback = std::function<std::optional<EventResult>(const std::any&)>;
    struct EventListenerData {
        EventCallback Callback;
        bool CallWhenInactive = false;
    };

    // One entry, shared by the table, the bus and the call running it, so that a callback may
    // replace or remove its own entry, or delete its listener, while it runs. The count is not
    // atomic: listeners belong to the thread that runs the world.
    class Entry {
    public:
        Entry() = default;
        Entry(const Entry& other) noexcept : m_node(other.m_node) {
            if (m_node != nullptr) {
                ++m_node->refs;
            }
        }
        Entry(Entry&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
        Entry& operator=(Entry other) noexcept {
            std::swap(m_node, other.m_node);
            return *this;
        }
        ~Entry() {
            if (m_node != nullptr && --m_node->refs == 0) {
                delete m_node;
            }
        }

        const EventListenerData& operator*() const { return m_node->data; }
        const EventListenerData* operator->() const { return &m_node->data; }
        explicit operator bool() const { return m_node != nullptr; }
        friend bool operator==(const Entry& a, const Entry& b) { return a.m_node == b.m_node; }

    private:
        friend class EventListener;
        friend class EventManager;

        struct Node {
            // Still in its listener's table.
            bool live = true;
            // Live, with a callback, and the listener active or the entry called when inactive.
            bool callable = false;
            int refs = 1;
            EventListener* owner;
            EventListenerData data;
        };

        Entry(EventListenerData data, EventListener& owner)
            : m_node(new Node{.owner = &owner, .data = std::move(data)}) {}

        void Refresh() const {
            m_node->callable = m_node->live && m_node->data.Callback &&
                               (m_node->owner->m_active || m_node->data.CallWhenInactive);
        }
        void Kill() const { m_node->live = m_node->callable = false; }
        std::optional<EventResult> Call(const std::any& eventData) const {
            return m_node->callable ? m_node->data.Callback(eventData) : std::nullopt;
        }

        Node* m_node = nullptr;
    };

    // The entries by event id. Entries come in through ListenForEvent; one that leaves, whichever
    // way, is over at once.
    class Table {
    public:
        using Map = tsl::robin_map<int, Entry>;

        Table() = default;
        Table(const Table&) = delete;
        Table& operator=(const Table&) = delete;
        ~Table() { clear(); }

        Map::const_iterator begin() const { return m_map.begin(); }
        Map::const_iterator end() const { return m_map.end(); }
        Map::const_iterator find(int eventName) const { return m_map.find(eventName); }
        bool contains(int eventName) const { return m_map.find(eventName) != m_map.end(); }
        std::size_t size() const { return m_map.size(); }
        bool empty() const { return m_map.empty(); }

        void erase(int eventName);
        void clear();

    private:
        friend class EventListener;

        void Put(int eventName, const Entry& entry);

        Map m_map;
    };

    EventListener() = default;
    ~EventListener() override;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    bool Active() const { return m_active; }
    void SetActive(bool active);

    // Replaces any entry for the id; a second registration with the bus keeps the first priority.
    void ListenForEvent(int eventName, EventCallback callback, bool callWhenInactive = false,
                        int priority = 0);
    void StopListenForEvent(int eventName);
    bool IsListener(int eventName) const { return m_eventListeners.contains(eventName); }

    // The entry's callback when the table has one for the id with a callback, and the listener is
    // active or the entry is called when inactive; no result otherwise.
    std::optional<EventResult> OnEvent(int eventName, const std::any& eventData) override;
    // Unregisters every id of the table from the bus, then clears the table; ListenForEvent works
    // again afterwards.
    void Destroy() override;

protected:
    virtual void OnActiveChanged() {}

    Table m_eventListeners;

private:
    template <class T, class... Args>
    friend std::unique_ptr<T> MakeListener(Args&&... args);

    // Every bus this listener registered with: one, unless it outlived a world.
    std::vector<engine::Handle<EventManager>> m_buses;
    bool m_active = true;
};

template <class T, class... Args>
std::unique_ptr<T> MakeListener(Args&&... args) {
    auto listener = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<EventListener&>(*listener).OnActiveChanged();
    return listener;
}

} // namespace Zor::Event
