/*
 * Holds the points and look of a polyline and exposes them by name to reflection; it contains no
 * drawing itself.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer, "LineRenderer");

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("Positions", &LineRenderer::m_positions)
        .Field("Width", &LineRenderer::m_width)
        .Field("Color", &LineRenderer::m_color)
        .Field("UseWorldSpace", &LineRenderer::m_useWorldSpace)
        .Field("Loop", &LineRenderer::m_loop);
}

void LineRenderer::SetPositionCount(int count) {
    // Without the clamp a count of -1 would turn into a huge unsigned size.
    m_positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    // The signed check comes before the cast, so a negative index is caught instead of wrapping
    // round.
    if (index >= 0 && index < PositionCount()) {
        m_positions[static_cast<std::size_t>(index)] = position;
    }
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? m_positions[static_cast<std::size_t>(index)]
                                                 : glm::vec3(0.0f);
}

} // namespace engine
