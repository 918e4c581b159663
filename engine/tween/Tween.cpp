/*
 * Turns calls on a handle into changes to the stored tween. Each method asks TweenSystem::Find for
 * the owning system and the tween's index, and leaves everything alone when Find returns null. The
 * set-up calls hand back the same handle, so a chain looks the tween up again at every step.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenKinds.h"
#include "engine/tween/TweenSystem.h"

#include <utility>

namespace engine {

Tween Tween::SetEase(Ease ease) const {
    std::size_t index = 0;
    if (TweenSystem* system = TweenSystem::Find(*this, index)) {
        system->EntryAt(index).ease = ease;
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    std::size_t index = 0;
    if (TweenSystem* system = TweenSystem::Find(*this, index)) {
        detail::TweenEntry& entry = system->EntryAt(index);
        entry.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        entry.loopType = type;
        // Before the first update this is left to Start. Later it must be redone: with 2 s cycles
        // and 5 s elapsed, SetLoops(2) gives 4, so the next update finishes the tween.
        if (entry.begun) {
            entry.endTime = entry.EndTime();
        }
    }
    return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
    std::size_t index = 0;
    if (TweenSystem* system = TweenSystem::Find(*this, index)) {
        system->EntryAt(index).ignoreTimeScale = ignore;
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    std::size_t index = 0;
    if (TweenSystem* system = TweenSystem::Find(*this, index)) {
        // Read before the move below, which may empty the callback. Passing an empty one removes
        // the old callback.
        system->EntryAt(index).hasOnUpdate = static_cast<bool>(callback);
        system->CallbacksAt(index).onUpdate = std::move(callback);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    std::size_t index = 0;
    if (TweenSystem* system = TweenSystem::Find(*this, index)) {
        system->CallbacksAt(index).onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) const {
    std::size_t index = 0;
    if (TweenSystem* system = TweenSystem::Find(*this, index)) {
        system->KillAt(index, complete);
    }
}

bool Tween::IsPlaying() const {
    std::size_t index = 0;
    TweenSystem* system = TweenSystem::Find(*this, index);
    // A destroyed target counts as finished at once, even before Animate releases the tween.
    return system != nullptr && !system->EntryAt(index).TargetLost();
}

} // namespace engine
