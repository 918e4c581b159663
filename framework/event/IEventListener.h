// What the bus calls: one entry point per listener, compared by identity.
#pragma once

#include "framework/event/EventResult.h"

#include <any>
#include <optional>

namespace Zor::Event {

// The bus keeps a plain pointer to each registered listener: one that goes away while registered
// calls EventManager::ForgetListener first (EventListener does so by itself).
class IEventListener {
public:
    virtual ~IEventListener() = default;
    // No result lets the event go on to the next listener.
    virtual std::optional<EventResult> OnEvent(int eventName, const std::any& eventData) = 0;
};

} // namespace Zor::Event
