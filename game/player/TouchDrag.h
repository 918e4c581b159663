// The floating touch anchor shared by the drag controls: inch-based distances and the steering
// strength, the anchor pull, drags in reference pixels, the camera's ground directions and the turn
// toward a ground direction.
#pragma once

#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace TouchDrag {

// The screen's dots per inch, or 72 when the screen reports none.
float DotsPerInch();

// A joystick's distances in pixels at the screen's density, from its settings in inches.
struct Reach {
    float inner = 0.0f; // the dead zone's radius
    float outer = 0.0f; // where the strength reaches 1
    float limit = 0.0f; // how far the finger may get before the anchor follows it

    Reach(float minInches, float maxInches, float centerPullInches);
    // 0 within the dead zone, rising to 1 at the outer distance.
    float Strength(float length) const;
};

// The screen this many pixels wide the lane gain was tuned for.
inline constexpr float kReferenceWidth = 1080.0f;
// Horizontal pixels of this screen as pixels of the reference width, so a drag across the same
// share of any screen counts the same.
float ReferencePixels(float pixels);

// The anchor dragged along so that the finger at `pointer` is at most `limit` pixels from it.
glm::vec2 PullAnchor(const glm::vec2& anchor, const glm::vec2& pointer, float limit);

// `v` laid flat on the ground (y dropped) and normalised; zero when nothing is left.
glm::vec3 Flat(glm::vec3 v);

// Turns `transform` about the world up axis toward a ground direction (x, and z as y) the shortest
// way, by frame time * rotateSpeed of the remaining angle; any tilt is dropped.
void Turn(engine::Transform& transform, glm::vec2 desiredDirection, float rotateSpeed);

} // namespace TouchDrag
