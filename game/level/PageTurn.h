// How far a page has turned from where it rests: read off its local rotation, for what shows and
// sounds the fall without touching it.
#pragma once

#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

// Degrees from the page's resting turn (identity), 0 to 180.
inline float PageTurnDegrees(const engine::Transform& page) {
    const float w = std::clamp(std::fabs(page.LocalRotation().w), 0.0f, 1.0f);
    return glm::degrees(2.0f * std::acos(w));
}
