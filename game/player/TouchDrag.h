// The floating touch anchor shared by the drag controls: inch-based distances, the anchor pull, the
// camera's ground directions and the turn toward a ground direction.
#pragma once

#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace TouchDrag {

// The screen's dots per inch, or 72 when the screen reports none.
float DotsPerInch();

// The anchor dragged along so that the finger at `pointer` is at most `limit` pixels from it.
glm::vec2 PullAnchor(const glm::vec2& anchor, const glm::vec2& pointer, float limit);

// `v` laid flat on the ground (y dropped) and normalised; zero when nothing is left.
glm::vec3 Flat(glm::vec3 v);

// Turns `transform` about the world up axis toward a ground direction (x, and z as y) the shortest
// way, by frame time * rotateSpeed of the remaining angle; any tilt is dropped.
void Turn(engine::Transform& transform, glm::vec2 desiredDirection, float rotateSpeed);

} // namespace TouchDrag
