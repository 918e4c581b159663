#include "game/player/TouchDrag.h"

#include "engine/input/Input.h"

namespace TouchDrag {

float DotsPerInch() {
    const float dpi = engine::Screen::Dpi();
    return dpi > 0.0f ? dpi : 72.0f;
}

glm::vec2 PullAnchor(const glm::vec2& anchor, const glm::vec2& pointer, float limit) {
    const glm::vec2 d = pointer - anchor;
    const float length = glm::length(d);
    return length > limit ? pointer - (d / length) * limit : anchor;
}

} // namespace TouchDrag
