/*
 * Steps the registered animators by the frame's delta time, while letting them be added or removed
 * in the middle of the walk.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"

#include <algorithm>

namespace engine {

void AnimatorSystem::Animate() {
    const float deltaTime = m_world.GetClock().deltaTime;
    m_walking = true;
    const std::size_t count = m_animators.size();
    // Indexing up to a fixed count survives an Add during Advance, which may reallocate the
    // vector; the newcomer waits for the next frame.
    for (std::size_t i = 0; i < count; ++i) {
        if (Animator* animator = m_animators[i]) {
            animator->Advance(deltaTime);
        }
    }
    m_walking = false;
    if (m_holes) {
        std::erase(m_animators, nullptr);
        m_holes = false;
    }
}

void AnimatorSystem::Add(Animator& animator) {
    m_animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    const auto it = std::find(m_animators.begin(), m_animators.end(), &animator);
    if (it == m_animators.end()) {
        return;
    }
    // Erasing mid-walk would shift later animators down and skip one.
    if (m_walking) {
        *it = nullptr;
        m_holes = true;
    } else {
        m_animators.erase(it);
    }
}

int AnimatorSystem::Count() const {
    return static_cast<int>(std::count_if(m_animators.begin(), m_animators.end(),
                                          [](const Animator* animator) { return animator != nullptr; }));
}

} // namespace engine
