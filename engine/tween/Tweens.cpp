/*
 * Turns each shortcut call into a TweenEntry, made of a target, a duration and a kind holding the
 * end value, and hands it to a TweenSystem that stores and runs it. Shortcuts on a transform go
 * through Of to the system of the transform's own world; delayed calls, kills and the default
 * easing go through Current to the current world's. No start value is read here, so a shortcut may
 * be called before the transform reaches the place it should start from.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenKinds.h"

#include <cstdint>
#include <utility>

namespace engine {
namespace {

using detail::TweenEntry;
using Property = detail::TransformTween::Property;

// Builds the entry shared by the move and scale shortcuts. An axis of -1 comes with a whole
// vector; 0, 1 or 2 picks one component, and the callers then copy their number into all three, so
// the picked one holds it: LocalMoveY to 5 passes (5, 5, 5) with axis 1.
TweenEntry Moving(Transform& transform, Property property, int axis, const glm::vec3& end, float duration) {
    detail::TransformTween kind;
    kind.end = end;
    kind.property = property;
    kind.axis = static_cast<std::int8_t>(axis);
    return TweenEntry(&transform, duration, kind);
}

} // namespace

TweenSystem& Tweens::Current() {
    return World::Current().GetSystem<TweenSystem>();
}

TweenSystem& Tweens::Of(Component& component) {
    return component.GetGameObject().GetWorld().GetSystem<TweenSystem>();
}

Tween Tweens::LocalMove(Transform& transform, const glm::vec3& end, float duration) {
    return Of(transform).Add(Moving(transform, Property::LocalPosition, -1, end, duration));
}
Tween Tweens::LocalMoveX(Transform& transform, float end, float duration) {
    return Of(transform).Add(Moving(transform, Property::LocalPosition, 0, glm::vec3(end), duration));
}
Tween Tweens::LocalMoveY(Transform& transform, float end, float duration) {
    return Of(transform).Add(Moving(transform, Property::LocalPosition, 1, glm::vec3(end), duration));
}
Tween Tweens::LocalMoveZ(Transform& transform, float end, float duration) {
    return Of(transform).Add(Moving(transform, Property::LocalPosition, 2, glm::vec3(end), duration));
}

Tween Tweens::Move(Transform& transform, const glm::vec3& end, float duration) {
    return Of(transform).Add(Moving(transform, Property::Position, -1, end, duration));
}
Tween Tweens::MoveX(Transform& transform, float end, float duration) {
    return Of(transform).Add(Moving(transform, Property::Position, 0, glm::vec3(end), duration));
}
Tween Tweens::MoveY(Transform& transform, float end, float duration) {
    return Of(transform).Add(Moving(transform, Property::Position, 1, glm::vec3(end), duration));
}
Tween Tweens::MoveZ(Transform& transform, float end, float duration) {
    return Of(transform).Add(Moving(transform, Property::Position, 2, glm::vec3(end), duration));
}

Tween Tweens::LocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration) {
    detail::RotationTween kind;
    // The end is kept as a rotation, not as three angles, so full turns are lost: 370 degrees
    // about one axis ends where 10 does.
    kind.end = math::FromEuler(endDegrees);
    return Of(transform).Add(TweenEntry(&transform, duration, kind));
}

Tween Tweens::Scale(Transform& transform, const glm::vec3& end, float duration) {
    return Of(transform).Add(Moving(transform, Property::LocalScale, -1, end, duration));
}
Tween Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, glm::vec3(end), duration);
}

Tween Tweens::Path(Transform& transform, std::vector<glm::vec3> points, float duration) {
    return Of(transform).Add(TweenEntry(&transform, duration, detail::PathTween(std::move(points))));
}

Tween Tweens::ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    TweenSystem& system = Of(transform);
    // The duration goes both to the entry and to the shake itself; the two must agree.
    return system.Add(TweenEntry(
        &transform, duration,
        detail::ShakeTween(duration, strength, vibrato, randomness, snapping, fadeOut, system.GetRandom())));
}
// The single strength counts for x, y and z alike; pass a vector with z 0 to keep the depth still.
Tween Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    return ShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}

// Goes through To<int>, so the setter hears only changes of the rounded number: from 0 to 3, an
// eased progress of 0.4 gives 1.2 and sets 1, and further updates that round to 1 set nothing.
Tween Tweens::Counter(Object& target, std::function<int()> getter, std::function<void(int)> setter, int end,
                      float duration) {
    return To<int>(
        target, std::move(getter), [setter = std::move(setter)](const int& value) { setter(value); }, end,
        duration);
}

// The delay is the duration of a tween that has no value to change, and the call is its
// completion. With a null target, kills by target pass it over.
Tween Tweens::DelayedCall(float delay, std::function<void()> call) {
    return Current().Add(TweenEntry(nullptr, delay, detail::CallTween{})).OnComplete(std::move(call));
}
// The owner is the tween's target, so Kill on the owner drops the call too, or makes it early when
// asked to complete. The delay runs in the current world, even if the owner lives in another.
Tween Tweens::DelayedCall(Object& owner, float delay, std::function<void()> call) {
    return Current().Add(TweenEntry(&owner, delay, detail::CallTween{})).OnComplete(std::move(call));
}

// Searches the current world's system only, while a transform's tweens are held by the system of
// its own world.
int Tweens::Kill(const Object& target, bool complete) {
    return Current().Kill(target, complete);
}
int Tweens::PlayingCount(const Object& target) {
    return Current().PlayingCount(target);
}

Ease Tweens::DefaultEase() {
    return Current().DefaultEase();
}
void Tweens::SetDefaultEase(Ease ease) {
    Current().SetDefaultEase(ease);
}

} // namespace engine
