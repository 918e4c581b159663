// Runs the world's tweens and delayed calls in the frame's animation phase.
#pragma once

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

class TweenSystem final : public System {
public:
    explicit TweenSystem(World& world);
    int Order() const override { return SystemOrder::Tweens; }

    // Advances every tween by the frame time. A tween added before this phase advances in it; one
    // added during it (say, by a completion) starts in the next frame.
    void Animate() override;

    // Creates a tween of kind T, owned by the system, with the default easing.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto tween = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *tween;
        ref.SetEase(m_defaultEase);
        m_added.push_back(std::move(tween));
        return ref;
    }

    // Stops every tween on `target`; with `complete` each first jumps to its end and completes.
    // Returns how many were stopped.
    int Kill(const Object& target, bool complete = false);
    int PlayingCount(const Object& target) const;
    int PlayingCount() const;

    // The easing of tweens that name none; a project setting.
    Ease DefaultEase() const { return m_defaultEase; }
    void SetDefaultEase(Ease ease) { m_defaultEase = ease; }

    // Draws for shakes, apart from the game's own random source so that a shake does not change
    // what the game draws next.
    RandomSource& GetRandom() { return m_random; }

private:
    World& m_world;
    std::vector<std::unique_ptr<Tween>> m_tweens;
    std::vector<std::unique_ptr<Tween>> m_added;
    Ease m_defaultEase = Ease::OutQuad;
    RandomSource m_random;
};

} // namespace engine
