// Advances every live animator once per frame in the animation phase, after the tweens; each one
// poses its joints as it advances, so poses written by tweens to those joints do not last.
#pragma once

#include "engine/core/World.h"

#include <vector>

namespace engine {

class Animator;

class AnimatorSystem final : public System {
public:
    explicit AnimatorSystem(World& world) : m_world(world) {}

    // After the tweens and before the timers of the same phase.
    int Order() const override { return SystemOrder::Tweens + 50; }
    // Advances the animators that were live when the phase began, by the scaled frame time.
    void Animate() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    int Count() const;

private:
    World& m_world;
    std::vector<Animator*> m_animators; // null where one left during a walk
    bool m_walking = false;
    bool m_holes = false;
};

} // namespace engine
