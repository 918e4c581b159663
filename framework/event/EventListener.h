// A subscriber's table of callbacks by event id, registered with the bus.
#pragma once

#include "framework/core/IDestroyable.h"
#include "framework/event/EventResult.h"
#include "framework/event/IEventListener.h"

#include <tsl/robin_map.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Zor::Event {

// Every write of Active calls OnActiveChanged, even when the value stays. The write made by the
// constructor is announced by MakeListener once the object is complete, since a base constructor
// cannot reach an override: build subclasses that override OnActiveChanged with MakeListener.
//
// Each entry lives in a subscription that the bus's snapshots share, so the bus calls a callback
// without a look-up, and an entry replaced or removed by a callback stays alive while a dispatch
// still walks it. A listener that is deleted leaves the bus, and a dispatch under way skips it.
class EventListener : public IEventListener, public Zor::IDestroyable {
public:
    using EventCallback = std::function<std::optional<EventResult>(const std::any&)>;
    struct EventListenerData {
        EventCallback Callback;
        bool CallWhenInactive = false;
    };
    // An entry as the bus sees it: dead once replaced or removed, ownerless once the listener is
    // gone. Callable caches the test of OnEvent (live, a callback, active or called when inactive).
    struct Subscription {
        bool Callable = false;
        bool Live = true;
        EventListener* Owner = nullptr;
        EventListenerData Data;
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
    bool IsListener(int eventName) const {
        return m_eventListeners.find(eventName) != m_eventListeners.end();
    }

    // Final: the bus calls the entries of an EventListener directly, with this same test.
    std::optional<EventResult> OnEvent(int eventName, const std::any& eventData) final;
    // Leaves the bus for every id and empties the table; the listener may subscribe again.
    void Destroy() override;

    std::shared_ptr<Subscription> SubscriptionFor(int eventName) const;

protected:
    virtual void OnActiveChanged() {}

    tsl::robin_map<int, std::shared_ptr<Subscription>> m_eventListeners;

private:
    template <class T, class... Args>
    friend std::unique_ptr<T> MakeListener(Args&&... args);

    void Refresh(Subscription& subscription) const;
    void Kill(Subscription& subscription) const;

    bool m_active = true;
};

template <class T, class... Args>
std::unique_ptr<T> MakeListener(Args&&... args) {
    auto listener = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<EventListener&>(*listener).OnActiveChanged();
    return listener;
}

} // namespace Zor::Event
