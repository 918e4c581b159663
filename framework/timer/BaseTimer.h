// A countdown that calls one callback with a datum each time a cycle runs out, a given number of times.
#pragma once

#include <any>
#include <functional>

namespace Zor::Timer {

// Update closes a cycle once the elapsed time has reached the duration, restarting the count at
// zero whatever the overshoot; one Update closes one cycle at most. With no loops left to run (a
// count of 0 or below) the elapsed time still grows, but nothing fires and IsDone stays false.
class BaseTimer {
public:
    using Callback = std::function<void(const std::any&)>;

    BaseTimer(float duration, Callback onTimerFinished, std::any timerData);
    BaseTimer(float duration, Callback onTimerFinished, std::any timerData, int loopCount, bool pause);

    bool IsDone() const { return m_isDone; }
    void SetIsDone(bool done) { m_isDone = done; }

    void Update(float deltaTime);
    void Pause() { m_isPause = true; }
    void Start() { m_isPause = false; }
    // Empties the callback and finishes the timer; the datum stays.
    void DoKill();

    int LoopCount() const { return m_loopCount; }
    void SetLoopCount(int loopCount) { m_loopCount = loopCount; }
    float CurrentCycleElapsedTime() const { return m_currentCycleElapsedTime; }
    const std::any& TimerData() const { return m_timerData; }

private:
    bool m_isDone = false;
    float m_duration;
    Callback m_onTimerFinished;
    std::any m_timerData;
    int m_loopCount = 1;
    float m_currentCycleElapsedTime = 0.0f;
    bool m_isPause = false;
};

} // namespace Zor::Timer
