#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace engine {

TweenSystem::TweenSystem(World& world) : m_world(world), m_random(world.Settings().seed ^ 0x7a3d5e11ULL) {}

void TweenSystem::Animate() {
    for (auto& tween : m_added) {
        m_tweens.push_back(std::move(tween));
    }
    m_added.clear();
    const Clock& clock = m_world.GetClock();
    bool anyDead = false;
    // Tweens added by callbacks land in m_added, so this list does not grow while it is walked.
    for (const auto& tween : m_tweens) {
        if (!tween->m_dead) {
            if (tween->TargetLost()) {
                tween->m_dead = true;
            } else {
                tween->Advance(clock.unscaledDeltaTime, clock.deltaTime);
            }
        }
        anyDead = anyDead || tween->m_dead;
    }
    if (anyDead) {
        std::erase_if(m_tweens, [](const std::unique_ptr<Tween>& tween) { return tween->m_dead; });
    }
}

int TweenSystem::Kill(const Object& target, bool complete) {
    std::vector<Tween*> doomed;
    for (const auto* list : {&m_tweens, &m_added}) {
        for (const auto& tween : *list) {
            if (!tween->m_dead && tween->Target() == &target) {
                doomed.push_back(tween.get());
            }
        }
    }
    // Completions may start new tweens on the same target; those live on.
    for (Tween* tween : doomed) {
        tween->m_dead = true;
    }
    for (Tween* tween : doomed) {
        tween->m_dead = false;
        tween->Kill(complete);
    }
    return static_cast<int>(doomed.size());
}

int TweenSystem::PlayingCount(const Object& target) const {
    int count = 0;
    for (const auto* list : {&m_tweens, &m_added}) {
        count += static_cast<int>(std::count_if(list->begin(), list->end(), [&target](const auto& tween) {
            return !tween->m_dead && tween->Target() == &target;
        }));
    }
    return count;
}

int TweenSystem::PlayingCount() const {
    int count = 0;
    for (const auto* list : {&m_tweens, &m_added}) {
        count += static_cast<int>(
            std::count_if(list->begin(), list->end(), [](const auto& tween) { return !tween->m_dead; }));
    }
    return count;
}

} // namespace engine
