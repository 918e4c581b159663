// An interval timer that calls its listeners each time another interval of running time has passed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

// Copies of a SimpleTimer are the same timer: they share its counts, listeners and running flag,
// and the timer lives while any copy (or the manager, while it runs) holds it.
// Each firing consumes one interval of the running total rather than restarting a countdown, so
// rounding never piles up from one firing to the next, and a long Update catches up with several
// firings. Each firing calls the listeners registered when it began, in order.
class SimpleTimer {
public:
    // A parameterless listener. Copies compare equal, so a listener that was added can be removed
    // through any copy of it.
    class Listener {
    public:
        template <class F>
        requires std::is_invocable_v<F&> &&(!std::is_same_v<std::decay_t<F>, Listener>)Listener(F&& function)
            : m_function(std::make_shared<std::function<void()>>(std::forward<F>(function))) {}

        void operator()() const { (*m_function)(); }
        friend bool operator==(const Listener& a, const Listener& b) { return a.m_function == b.m_function; }

    private:
        std::shared_ptr<std::function<void()>> m_function;
    };

    // An interval of 0 or less is taken as 0.001 s.
    SimpleTimer(float interval, int repeatCount);

    bool IsRunning() const { return m_state->m_isRunning; }
    // Starting registers the timer with SimpleTimerManager::Instance(); stopping takes it out.
    void SetIsRunning(bool running);

    float RunTime() const { return m_state->RunTime; }
    void SetRunTime(float runTime) { m_state->RunTime = runTime; }
    int UsedCount() const { return m_state->UsedCount; }
    void SetUsedCount(int usedCount) { m_state->UsedCount = usedCount; }
    float TimeIntervalSeconds() const { return m_state->TimeIntervalSeconds; }
    void SetTimeIntervalSeconds(float interval) { m_state->TimeIntervalSeconds = interval; }
    int RepeatCount() const { return m_state->RepeatCount; }
    void SetRepeatCount(int repeatCount) { m_state->RepeatCount = repeatCount; }

    void Update(float deltaTime);
    // The same listener may be added several times; it is then called once per registration.
    void AddEventListener(Listener callback);
    // Removes the most recent registration of `callback`.
    void RemoveEventListener(const Listener& callback);
    void Start() { SetIsRunning(true); }
    void Pause() { SetIsRunning(false); }
    // Stops the timer, zeroes its counts and drops every listener.
    void Reset();

    friend bool operator==(const SimpleTimer& a, const SimpleTimer& b) { return a.m_state == b.m_state; }

private:
    friend class SimpleTimerManager;

    struct State {
        std::vector<Listener> m_timeUpCallback;
        bool m_isRunning = false;
        float m_usedTime = 0.0f;
        float RunTime = 0.0f;
        int UsedCount = 0;
        float TimeIntervalSeconds = 0.0f;
        int RepeatCount = 0;
        // The manager's pass that last advanced the timer, so that no pass advances it twice.
        std::uint64_t m_lastPass = 0;
    };

    std::shared_ptr<State> m_state;
};
