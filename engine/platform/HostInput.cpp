/*
 * Moves the events gathered by the host's callbacks onto the end of the caller's list, then
 * empties the shared queue so that none is delivered twice.
 */
#include "engine/platform/HostInput.h"

namespace engine {

void HostInput::Poll(std::vector<InputEvent>& events) {
    events.insert(events.end(), m_events->queue.begin(), m_events->queue.end());
    m_events->queue.clear();
}

ScreenInfo HostInput::Screen() const {
    const PixelRect viewport = m_events->Viewport();
    return {viewport.width, viewport.height, m_dpi};
}

} // namespace engine
