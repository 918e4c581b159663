// One running animation on a target object: timing, easing, loops and callbacks; value kinds derive.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <glm/glm.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

namespace engine {

enum class LoopType {
    Restart, // every cycle starts again from the start value
    Yoyo,    // every other cycle runs back from the end to the start
};

// Created through TweenSystem::Add (or the Tweens shortcuts), which owns it; a reference to it stays
// valid until the tween ends, so set it up right away rather than keeping it.
class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // `loops` cycles in all, or endless with -1; the completion comes after the last one.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled frame time instead of game time.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Called after every update of the value.
    Tween& OnUpdate(std::function<void()> callback);
    // Called once, after the last update, unless the tween is killed without completing.
    Tween& OnComplete(std::function<void()> callback);

    Ease GetEase() const { return m_ease; }
    int Loops() const { return m_loops; }
    LoopType GetLoopType() const { return m_loopType; }
    bool IgnoreTimeScale() const { return m_ignoreTimeScale; }
    float Duration() const { return m_duration; }
    // The animated object; null once it has been destroyed, or for a delayed call without owner.
    Object* Target() const { return m_target.Get(); }
    bool IsPlaying() const { return !m_dead; }

protected:
    // A null target means the tween belongs to no object and is only stopped by its own end.
    Tween(Object* target, float duration);

    // Reads the start value. Runs at the first update, so values set right after creation count.
    virtual void Begin() {}
    // Shows the value at eased progress `e`: 0 is the start value, 1 exactly the end value.
    virtual void Apply(float e) = 0;

private:
    friend class TweenSystem;

    // The target was given and has been destroyed since.
    bool TargetLost() const { return m_target.WasSet() && !m_target; }
    void Advance(float unscaledDelta, float scaledDelta);
    // Stops the tween; with `complete` it jumps to its final value and calls the completion first.
    void Kill(bool complete);
    float FinalProgress() const;

    Handle<Object> m_target;
    double m_elapsed = 0.0;
    double m_cycleRate = 0.0; // cycles per second
    double m_endTime = 0.0;
    float m_duration;
    Ease m_ease = Ease::OutQuad;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    bool m_ignoreTimeScale = false;
    bool m_begun = false;
    bool m_dead = false;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onComplete;
};

// In the header so that the system's frame loop can inline it.
inline void Tween::Advance(float unscaledDelta, float scaledDelta) {
    if (!m_begun) {
        m_begun = true;
        const double duration = m_duration > 0.0f ? static_cast<double>(m_duration) : 0.0;
        m_cycleRate = duration > 0.0 ? 1.0 / duration : 0.0;
        m_endTime = m_loops > 0 ? duration * m_loops : std::numeric_limits<double>::infinity();
        Begin();
    }
    m_elapsed += static_cast<double>(m_ignoreTimeScale ? unscaledDelta : scaledDelta);
    const bool finished = m_elapsed >= m_endTime;
    if (finished) {
        Apply(FinalProgress());
    } else if (m_cycleRate == 0.0) {
        // An endless tween of no duration sits at its end value.
        Apply(1.0f);
    } else if (m_loops == 1) {
        Apply(Evaluate(m_ease, static_cast<float>(m_elapsed * m_cycleRate)));
    } else {
        const double cycles = m_elapsed * m_cycleRate;
        const auto cycle = static_cast<long long>(cycles);
        auto local = static_cast<float>(cycles - static_cast<double>(cycle));
        if (m_loopType == LoopType::Yoyo && cycle % 2 == 1) {
            local = 1.0f - local;
        }
        Apply(Evaluate(m_ease, local));
    }
    // Callbacks may kill this tween (or start others); stop as soon as it is dead.
    if (m_onUpdate && !m_dead) {
        m_onUpdate();
    }
    if (finished && !m_dead) {
        m_dead = true;
        if (m_onComplete) {
            m_onComplete();
        }
    }
}

namespace detail {
inline float Interpolate(float a, float b, float e) {
    return a + (b - a) * e;
}
template <int N>
glm::vec<N, float, glm::defaultp> Interpolate(const glm::vec<N, float, glm::defaultp>& a,
                                              const glm::vec<N, float, glm::defaultp>& b, float e) {
    return a + (b - a) * e;
}
inline Color Interpolate(const Color& a, const Color& b, float e) {
    return Color::Lerp(a, b, e);
}
} // namespace detail

// Tweens any value read and written through a getter and a setter: floats, vectors, colours and
// whole numbers. A whole-number tween rounds to the nearest integer and only calls its setter when
// the integer changes.
template <class V>
class ValueTween final : public Tween {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(const V&)>;

    ValueTween(Object* target, Getter getter, Setter setter, V end, float duration)
        : Tween(target, duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end) {}

protected:
    void Begin() override { m_start = m_getter(); }

    void Apply(float e) override {
        if constexpr (std::is_integral_v<V>) {
            V value = m_end;
            if (e == 0.0f) {
                value = m_start;
            } else if (e != 1.0f) {
                const double exact = static_cast<double>(m_start) +
                                     (static_cast<double>(m_end) - m_start) * static_cast<double>(e);
                value = static_cast<V>(std::nearbyint(exact));
            }
            if (m_shown && value == m_last) {
                return;
            }
            m_shown = true;
            m_last = value;
            m_setter(value);
        } else {
            m_setter(e == 1.0f ? m_end : e == 0.0f ? m_start : detail::Interpolate(m_start, m_end, e));
        }
    }

private:
    Getter m_getter;
    Setter m_setter;
    V m_start{};
    V m_end;
    V m_last{};
    bool m_shown = false;
};

} // namespace engine
