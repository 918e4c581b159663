/*
 * Holds the arithmetic of the drag controls as free functions and the small Reach value. Callers
 * keep the anchor and the transform; apart from the screen and frame time read here, results
 * depend on the arguments alone.
 */
#include "game/player/TouchDrag.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace TouchDrag {

float DotsPerInch() {
    const float dpi = engine::Screen::Dpi();
    return dpi > 0.0f ? dpi : 72.0f;
}

Reach::Reach(float minInches, float maxInches, float centerPullInches) {
    const float dpi = DotsPerInch();
    inner = dpi * minInches;
    outer = dpi * maxInches;
    limit = outer + dpi * centerPullInches;
}

float Reach::Strength(float length) const {
    return engine::math::Clamp01((length - inner) / (outer - inner));
}

float ReferencePixels(float pixels) {
    const int width = engine::Screen::Width();
    return width > 0 ? pixels * (kReferenceWidth / static_cast<float>(width)) : pixels;
}

glm::vec2 PullAnchor(const glm::vec2& anchor, const glm::vec2& pointer, float limit) {
    const glm::vec2 d = pointer - anchor;
    const float length = glm::length(d);
    // Anchor (0, 0), pointer (300, 400) and limit 100: the length is 500, so the anchor moves to
    // (240, 320), 100 short of the pointer.
    return length > limit ? pointer - (d / length) * limit : anchor;
}

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return engine::math::Normalize(v);
}

void Turn(engine::Transform& transform, glm::vec2 desiredDirection, float rotateSpeed) {
    // Atan2 counts from the x axis, a heading from +z: (0, 1) gives 0 degrees and (1, 0) gives 90.
    const auto target =
        static_cast<float>(90.0 - engine::math::Atan2(desiredDirection.y, desiredDirection.x) * 57.29578);
    const float current = transform.EulerAngles().y;
    // Clamped so that a long frame lands on the target instead of turning past it.
    const float fraction = engine::math::Clamp01(engine::Time::DeltaTime() * rotateSpeed);
    const float heading = engine::math::LerpAngle(current, target, fraction);
    transform.SetRotation(engine::math::AngleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f)));
}

} // namespace TouchDrag
