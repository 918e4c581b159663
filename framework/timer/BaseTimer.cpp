/*
 * Adds up frame time and runs the callback at the end of each cycle until the loops are used up.
 * Pausing or finishing freezes the elapsed time.
 */
#include "framework/timer/BaseTimer.h"

#include <utility>

namespace Zor::Timer {

BaseTimer::BaseTimer(float duration, Callback onTimerFinished, std::any timerData)
    : m_duration(duration), m_onTimerFinished(std::move(onTimerFinished)), m_timerData(std::move(timerData)) {
}

BaseTimer::BaseTimer(float duration, Callback onTimerFinished, std::any timerData, int loopCount, bool pause)
    : m_duration(duration), m_onTimerFinished(std::move(onTimerFinished)), m_timerData(std::move(timerData)),
      m_loopCount(loopCount), m_isPause(pause) {}

void BaseTimer::Update(float deltaTime) {
    if (m_isPause || m_isDone) {
        return;
    }
    m_currentCycleElapsedTime += deltaTime;
    // With a duration of 1 and steps of 0.6, the second step reaches 1.2 and fires; the next cycle
    // starts from 0, not 0.2.
    if (m_currentCycleElapsedTime < m_duration || m_loopCount <= 0) {
        return;
    }
    m_currentCycleElapsedTime = 0.0f;
    if (m_onTimerFinished) {
        // A copy, so that a callback which kills or replaces this timer's callback stays alive.
        Callback callback = m_onTimerFinished;
        callback(m_timerData);
    }
    // Counted after the callback, so a callback that sets the loop count to 3 leaves 2.
    m_loopCount -= 1;
    if (m_loopCount <= 0) {
        m_isDone = true;
    }
}

void BaseTimer::DoKill() {
    m_onTimerFinished = nullptr;
    m_isDone = true;
}

} // namespace Zor::Timer
