#include "framework/event/EventListener.h"

#include "framework/core/Singleton.h"
#include "framework/event/EventManager.h"

namespace Zor::Event {

EventListener::~EventListener() {
    for (const auto& [eventName, subscription] : m_eventListeners) {
        Kill(*subscription);
        subscription->Owner = nullptr;
    }
    if (Singleton<EventManager>::Has()) {
        Singleton<EventManager>::Instance().ForgetListener(*this);
    }
}

void EventListener::SetActive(bool active) {
    m_active = active;
    for (const auto& [eventName, subscription] : m_eventListeners) {
        Refresh(*subscription);
    }
    OnActiveChanged();
}

void EventListener::ListenForEvent(int eventName, EventCallback callback, bool callWhenInactive,
                                   int priority) {
    auto subscription = std::make_shared<Subscription>(
        Subscription{false, true, this, EventListenerData{std::move(callback), callWhenInactive}});
    Refresh(*subscription);
    auto [it, inserted] = m_eventListeners.try_emplace(eventName);
    if (!inserted) {
        Kill(*it.value());
    }
    it.value() = std::move(subscription);
    Singleton<EventManager>::Instance().RegisterListener(eventName, *this, priority);
}

void EventListener::StopListenForEvent(int eventName) {
    auto it = m_eventListeners.find(eventName);
    if (it == m_eventListeners.end()) {
        return;
    }
    Kill(*it->second);
    m_eventListeners.erase(it);
    if (Singleton<EventManager>::Has()) {
        Singleton<EventManager>::Instance().RemoveListener(eventName, *this);
    }
}

std::shared_ptr<EventListener::Subscription> EventListener::SubscriptionFor(int eventName) const {
    auto it = m_eventListeners.find(eventName);
    return it == m_eventListeners.end() ? nullptr : it->second;
}

std::optional<EventResult> EventListener::OnEvent(int eventName, const std::any& eventData) {
    auto it = m_eventListeners.find(eventName);
    if (it == m_eventListeners.end()) {
        return std::nullopt;
    }
    // The callback may replace or remove its own entry.
    const std::shared_ptr<Subscription> subscription = it->second;
    return subscription->Callable ? subscription->Data.Callback(eventData) : std::nullopt;
}

void EventListener::Destroy() {
    if (Singleton<EventManager>::Has()) {
        EventManager& bus = Singleton<EventManager>::Instance();
        for (const auto& [eventName, subscription] : m_eventListeners) {
            bus.RemoveListener(eventName, *this);
        }
    }
    for (const auto& [eventName, subscription] : m_eventListeners) {
        Kill(*subscription);
    }
    m_eventListeners.clear();
}

void EventListener::Refresh(Subscription& subscription) const {
    subscription.Callable =
        subscription.Live && subscription.Data.Callback && (m_active || subscription.Data.CallWhenInactive);
}

void EventListener::Kill(Subscription& subscription) const {
    subscription.Live = false;
    subscription.Callable = false;
}

} // namespace Zor::Event
