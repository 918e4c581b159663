// Shortcuts that start the tween kinds the game uses, delayed calls, and kills by target.
#pragma once

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Tweens of a component (a transform or a property) belong to its world and take it as their target;
// the others use the current world. Every tween goes from the value it finds at its first update.
class Tweens {
public:
    static Tween LocalMove(Transform& transform, const glm::vec3& end, float duration);
    static Tween LocalMoveX(Transform& transform, float end, float duration);
    static Tween LocalMoveY(Transform& transform, float end, float duration);
    static Tween LocalMoveZ(Transform& transform, float end, float duration);
    static Tween Move(Transform& transform, const glm::vec3& end, float duration);
    static Tween MoveX(Transform& transform, float end, float duration);
    static Tween MoveY(Transform& transform, float end, float duration);
    static Tween MoveZ(Transform& transform, float end, float duration);
    // Turns the local rotation to the given Euler angles (degrees) the shortest way round.
    static Tween LocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration);
    static Tween Scale(Transform& transform, const glm::vec3& end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    // Moves the world position from where it is through every point along straight segments, at
    // an even speed over the whole length (the easing applies to the distance travelled).
    static Tween Path(Transform& transform, std::vector<glm::vec3> points, float duration);
    // Jolts the local position around where it is and returns there at the end: about `vibrato`
    // jolts per second, each up to `strength` per axis, turned away from the previous one by up to
    // `randomness` degrees off the opposite direction; with `fadeOut` they shrink to nothing, with
    // `snapping` positions are whole numbers.
    static Tween ShakePosition(Transform& transform, float duration, const glm::vec3& strength,
                               int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);
    static Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

    // A value reached through a getter and a setter; `target` is the object the value belongs to:
    // the tween stops silently once it is destroyed.
    template <class V>
    static Tween To(Object& target, typename detail::ValueAccessFor<V>::Getter getter,
                    typename detail::ValueAccessFor<V>::Setter setter, const V& end, float duration) {
        return Current().AddFunction(
            &target, std::make_unique<detail::ValueAccessFor<V>>(std::move(getter), std::move(setter), end),
            duration);
    }
    // A property of `target` described by another module (see TweenProperty.h), in the target's world.
    template <class V>
    static Tween To(Component& target, const TweenProperty<V>& property, const std::type_identity_t<V>& end,
                    float duration) {
        return Of(target).AddProperty(target, detail::Erase(property), detail::ToFour(end), duration);
    }
    // A whole-number count from the getter's value to `end`.
    static Tween Counter(Object& target, std::function<int()> getter, std::function<void(int)> setter,
                         int end, float duration);

    // Calls `call` once after `delay` seconds of game time.
    static Tween DelayedCall(float delay, std::function<void()> call);
    // The same, but dropped without a call if `owner` is destroyed first.
    static Tween DelayedCall(Object& owner, float delay, std::function<void()> call);

    static int Kill(const Object& target, bool complete = false);
    static int PlayingCount(const Object& target);

    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

private:
    static TweenSystem& Current();
    static TweenSystem& Of(Component& component);
};

} // namespace engine
