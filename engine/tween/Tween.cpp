#include "engine/tween/Tween.h"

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
