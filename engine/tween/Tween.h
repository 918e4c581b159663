// A handle to one running tween: set it up, query it and stop it; it goes inert once the tween ends.
#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

enum class LoopType : std::uint8_t {
    Restart, // every cycle starts again from the start value
    Yoyo,    // every other cycle runs back from the end to the start
};

// A plain value (an id and a generation) naming a tween owned by its world's TweenSystem. Copy it
// and keep it as long as you like: once the tween has completed, been killed or dropped with its
// target (or its world is gone), every call does nothing and the queries read as finished. The
// set-up calls return the handle, so they chain.
class Tween {
public:
    // Names no tween.
    Tween() = default;

    Tween SetEase(Ease ease) const;
    // `loops` cycles in all, or endless with -1; the completion comes after the last one.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Runs on unscaled frame time instead of game time.
    Tween SetIgnoreTimeScale(bool ignore = true) const;
    // Called after every update of the value.
    Tween OnUpdate(std::function<void()> callback) const;
    // Called once, after the last update, unless the tween is killed without completing.
    Tween OnComplete(std::function<void()> callback) const;

    // Stops the tween; with `complete` it first jumps to its final value and completes, unless its
    // target is gone.
    void Kill(bool complete = false) const;
    // True until the tween completes, is killed or is dropped with its target.
    bool IsPlaying() const;

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenSystem;

    static constexpr std::uint32_t kNone = 0xffffffffu;

    Tween(std::uint32_t id, std::uint32_t generation) : m_id(id), m_generation(generation) {}

    std::uint32_t m_id = kNone;
    std::uint32_t m_generation = 0;
};

} // namespace engine
