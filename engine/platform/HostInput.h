// Input from a windowed host: the events its callbacks collect, handed to the game once per frame.
#pragma once

#include "engine/input/InputBackend.h"
#include "engine/platform/Viewport.h"

#include <memory>
#include <vector>

namespace engine {

// What a host's event callbacks fill; the host says where the game's picture lies.
struct HostEvents {
    virtual ~HostEvents() = default;
    // The game viewport's pixels, which the screen size reports.
    virtual PixelRect Viewport() const = 0;

    std::vector<InputEvent> queue;
};

// Drains the host's events at each poll. It shares them with the host, so it may outlive it.
class HostInput final : public InputBackend {
public:
    HostInput(std::shared_ptr<HostEvents> events, float dpi) : m_events(std::move(events)), m_dpi(dpi) {}

    void Poll(std::vector<InputEvent>& events) override;
    ScreenInfo Screen() const override;

private:
    std::shared_ptr<HostEvents> m_events;
    float m_dpi;
};

} // namespace engine
