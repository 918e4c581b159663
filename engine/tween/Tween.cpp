#include "engine/tween/Tween.h"

#include <cmath>

namespace engine {

Tween::Tween(Object* target, float duration) : m_target(target), m_duration(duration) {}

Tween& Tween::SetEase(Ease ease) {
    m_ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    m_loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    m_loopType = type;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    m_ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    m_onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    m_onComplete = std::move(callback);
    return *this;
}

float Tween::FinalProgress() const {
    // A yoyo with an even number of cycles ends where it began.
    return m_loopType == LoopType::Yoyo && m_loops > 0 && m_loops % 2 == 0 ? 0.0f : 1.0f;
}

void Tween::Advance(float unscaledDelta, float scaledDelta) {
    if (!m_begun) {
        m_begun = true;
        Begin();
    }
    m_elapsed += static_cast<double>(m_ignoreTimeScale ? unscaledDelta : scaledDelta);
    const double duration = m_duration > 0.0f ? static_cast<double>(m_duration) : 0.0;
    const bool finished = m_loops > 0 && m_elapsed >= duration * m_loops;
    if (finished) {
        Apply(FinalProgress());
    } else if (duration > 0.0) {
        const double cycles = m_elapsed / duration;
        const double cycle = std::floor(cycles);
        auto local = static_cast<float>(cycles - cycle);
        if (m_loopType == LoopType::Yoyo && static_cast<long long>(cycle) % 2 == 1) {
            local = 1.0f - local;
        }
        Apply(Evaluate(m_ease, local));
    } else {
        // An endless tween of no duration sits at its end value.
        Apply(1.0f);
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

void Tween::Kill(bool complete) {
    if (m_dead) {
        return;
    }
    m_dead = true;
    if (!complete || TargetLost()) {
        return;
    }
    if (!m_begun) {
        m_begun = true;
        Begin();
    }
    Apply(FinalProgress());
    if (m_onComplete) {
        m_onComplete();
    }
}

} // namespace engine
