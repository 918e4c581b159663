/*
 * Works out start values and shows eased progress for the rotation, path and shake tweens. Begin
 * runs once, before the first Apply, and stores what Apply needs: an axis and angle, running path
 * lengths or a start position. Apply then depends on that state and `e` alone, so progress may run
 * backwards, as yoyo loops need. The shake draws its offsets in the constructor, so its loops
 * replay the same ones.
 */
#include "engine/tween/TweenKinds.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

glm::vec3 RandomDirection(RandomSource& random) {
    const glm::vec3 v = math::Normalize(random.InsideUnitSphere());
    return v == glm::vec3(0.0f) ? glm::vec3(1.0f, 0.0f, 0.0f) : v;
}

// A hint parallel to `direction` gives a zero cross product, so the y axis is tried next; if
// `direction` is vertical too, the x axis is perpendicular to it.
glm::vec3 Perpendicular(const glm::vec3& direction, const glm::vec3& hint) {
    glm::vec3 axis = math::Normalize(glm::cross(direction, hint));
    if (axis == glm::vec3(0.0f)) {
        axis = math::Normalize(glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    return axis == glm::vec3(0.0f) ? glm::vec3(1.0f, 0.0f, 0.0f) : axis;
}

} // namespace

void RotationTween::Begin(Object* target) {
    start = static_cast<Transform&>(*target).LocalRotation();
    // The turn in the start's own frame: start * delta gives end, which is why Apply multiplies on
    // the right.
    glm::quat delta = glm::normalize(glm::inverse(start) * end);
    // A quaternion and its negative are the same rotation; w >= 0 picks the turn of at most 180
    // degrees. With w = -0.5, a turn of 240 degrees becomes 120 the other way.
    if (delta.w < 0.0f) {
        delta = -delta;
    }
    const float halfSin = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    // With almost no turn there is no axis to divide out; the default axis and 0 degrees stay.
    if (halfSin > 1e-7f) {
        axis = glm::vec3(delta.x, delta.y, delta.z) / halfSin;
        degrees = static_cast<float>(2.0 * math::Atan2(halfSin, delta.w)) * math::kRad2Deg;
    }
}

void RotationTween::Apply(Object* target, float e) const {
    auto& transform = static_cast<Transform&>(*target);
    if (e == 1.0f) {
        transform.SetLocalRotation(end);
    } else {
        transform.SetLocalRotation(start * math::AngleAxis(degrees * e, axis));
    }
}

PathTween::PathTween(std::vector<glm::vec3> through) : points(std::move(through)) {
    points.reserve(points.size() + 1);
    lengths.reserve(points.size() + 1);
}

void PathTween::Begin(Object* target) {
    points.insert(points.begin(), static_cast<Transform&>(*target).Position());
    lengths.assign(1, 0.0f);
    // Running totals with the same indices as `points`: a start at (0, 0, 0) and points (3, 0, 0)
    // and (3, 4, 0) give 0, 3, 7. At e = 0.5 Apply wants distance 3.5, which is 0.125 along the
    // second segment: (3, 0.5, 0).
    for (std::size_t i = 1; i < points.size(); ++i) {
        lengths.push_back(lengths.back() + glm::length(points[i] - points[i - 1]));
    }
}

void PathTween::Apply(Object* target, float e) const {
    auto& transform = static_cast<Transform&>(*target);
    const float total = lengths.back();
    if (e >= 1.0f || total <= 0.0f) {
        transform.SetPosition(points.back());
        return;
    }
    const float distance = std::max(0.0f, e) * total;
    // The first segment that ends beyond the distance; zero-length segments are skipped.
    const auto next = std::upper_bound(lengths.begin(), lengths.end(), distance);
    if (next == lengths.end()) {
        transform.SetPosition(points.back());
        return;
    }
    // lengths[0] is 0 and the distance is not negative, so i is at least 1; lengths[i] lies beyond
    // the distance, so the span is above zero.
    const auto i = static_cast<std::size_t>(next - lengths.begin());
    const float span = lengths[i] - lengths[i - 1];
    const float along = (distance - lengths[i - 1]) / span;
    transform.SetPosition(points[i - 1] + (points[i] - points[i - 1]) * along);
}

ShakeTween::ShakeTween(float duration, const glm::vec3& strength, int vibrato, float randomness, bool snap,
                       bool fadeOut, RandomSource& random)
    : snapping(snap) {
    // At least 2, to leave an offset between the zero ends. Vibrato 10 over 0.5 s gives 5 jolts:
    // four offsets, faded by 0.8, 0.6, 0.4 and 0.2.
    const int jolts = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
    offsets.assign(1, glm::vec3(0.0f));
    glm::vec3 direction = RandomDirection(random);
    for (int i = 1; i < jolts; ++i) {
        if (i > 1) {
            // Swing back across the start, off the straight opposite by up to `randomness`.
            const glm::vec3 turnAxis = Perpendicular(direction, RandomDirection(random));
            direction = math::AngleAxis(random.Range(-randomness, randomness), turnAxis) * -direction;
        }
        const float fade = fadeOut ? static_cast<float>(jolts - i) / static_cast<float>(jolts) : 1.0f;
        offsets.push_back(direction * strength * fade);
    }
    offsets.emplace_back(0.0f);
}

void ShakeTween::Begin(Object* target) {
    start = static_cast<Transform&>(*target).LocalPosition();
}

void ShakeTween::Apply(Object* target, float e) const {
    auto& transform = static_cast<Transform&>(*target);
    if (e >= 1.0f || e <= 0.0f) {
        transform.SetLocalPosition(start);
        return;
    }
    const float segments = static_cast<float>(offsets.size() - 1);
    const float at = e * segments;
    // The clamp keeps i + 1 inside the vector.
    const auto i = std::min(static_cast<std::size_t>(at), offsets.size() - 2);
    const float along = at - static_cast<float>(i);
    glm::vec3 position = start + offsets[i] + (offsets[i + 1] - offsets[i]) * along;
    // Rounds the whole position, not the offset, so a fractional start is snapped too until the
    // end restores it.
    if (snapping) {
        position =
            glm::vec3(std::nearbyint(position.x), std::nearbyint(position.y), std::nearbyint(position.z));
    }
    transform.SetLocalPosition(position);
}

} // namespace engine::detail
