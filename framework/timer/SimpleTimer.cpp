/*
 * Fires listeners from accumulated run time and keeps the manager's list in step with the running
 * flag. Starting adds the timer to the manager, and pausing, resetting or using up the repeat
 * count removes it. Every copy of a timer acts on the same state.
 */
#include "framework/timer/SimpleTimer.h"

#include "framework/timer/SimpleTimerManager.h"

#include <algorithm>

SimpleTimer::SimpleTimer(float interval, int repeatCount) : m_state(std::make_shared<State>()) {
    m_state->TimeIntervalSeconds = std::max(interval, 0.001f);
    m_state->RepeatCount = repeatCount;
}

void SimpleTimer::SetIsRunning(bool running) {
    // Keeps a second Start from adding the timer twice.
    if (running == m_state->m_isRunning) {
        return;
    }
    m_state->m_isRunning = running;
    if (running) {
        SimpleTimerManager::Instance().AddTimer(*this);
    } else if (SimpleTimerManager* manager = SimpleTimerManager::Existing()) {
        manager->RemoveTimer(*this);
    }
}

void SimpleTimer::Update(float deltaTime) {
    // Keeps the state alive should a listener drop the last other copy of this timer.
    const std::shared_ptr<State> state = m_state;
    if (state->m_isRunning && state->UsedCount < state->RepeatCount) {
        const float interval = state->TimeIntervalSeconds;
        state->RunTime += deltaTime;
        // With an interval of 1 and 2.5 s unspent, it fires twice and carries 0.5 over; exactly 1
        // s does not fire yet.
        while (state->RunTime - state->m_usedTime > interval && state->UsedCount < state->RepeatCount) {
            // Both counters move before the listeners run, so a listener sees its own firing
            // counted and a Reset it makes is not overwritten.
            state->UsedCount += 1;
            state->m_usedTime += interval;
            const std::vector<Listener> listeners = state->m_timeUpCallback;
            for (const Listener& listener : listeners) {
                listener();
            }
        }
    }
    // A repeat count of 0 or below stops here without firing, as does a used-up timer started
    // again with its count unchanged.
    if (state->UsedCount >= state->RepeatCount) {
        SetIsRunning(false);
    }
}

void SimpleTimer::AddEventListener(Listener callback) {
    m_state->m_timeUpCallback.push_back(std::move(callback));
}

void SimpleTimer::RemoveEventListener(const Listener& callback) {
    auto& listeners = m_state->m_timeUpCallback;
    auto found = std::find(listeners.rbegin(), listeners.rend(), callback);
    if (found != listeners.rend()) {
        // A reverse iterator's base is one element further on, hence the step before converting.
        listeners.erase(std::next(found).base());
    }
}

void SimpleTimer::Reset() {
    SetIsRunning(false);
    m_state->m_usedTime = 0.0f;
    m_state->RunTime = 0.0f;
    m_state->UsedCount = 0;
    m_state->m_timeUpCallback.clear();
}
