// A repeating timer, advanced by SimpleTimerManager, that fires its listeners once per elapsed interval.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

// SimpleTimer is a handle to shared state (counters, listener list, running flag); copying it
// copies the handle, and the state is freed with the last handle, the running manager's included.
// Update adds the step to the total run time and fires while that total is more than one interval
// ahead of the time the firings so far have used up, so a long step may fire several times and a
// short one carries over. The listener list is copied before a firing calls it, so edits made by
// a listener apply from the next firing.
class SimpleTimer {
public:
    // A callable held by shared pointer: == compares that pointer, which is how
    // RemoveEventListener recognises a registration given any copy of the listener.
    class Listener {
    public:
        // The constraint keeps copies and moves of a Listener on the implicit constructors.
        template <class F> // NOLINTNEXTLINE(bugprone-forwarding-reference-overload)
        requires std::is_invocable_v<F&> &&(!std::is_same_v<std::decay_t<F>, Listener>)Listener(F&& function)
            : m_function(std::make_shared<std::function<void()>>(std::forward<F>(function))) {}

        void operator()() const { (*m_function)(); }
        friend bool operator==(const Listener& a, const Listener& b) { return a.m_function == b.m_function; }

    private:
        std::shared_ptr<std::function<void()>> m_function;
    };

    // Intervals below 0.001 s, zero and negative ones included, become 0.001 s.
    SimpleTimer(float interval, int repeatCount);

    bool IsRunning() const { return m_state->m_isRunning; }
    // true adds the timer to SimpleTimerManager::Instance(), false takes it off again.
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
    // Registrations are not merged: a listener added twice runs twice per firing.
    void AddEventListener(Listener callback);
    // Undoes the latest AddEventListener of `callback`, if there is one.
    void RemoveEventListener(const Listener& callback);
    void Start() { SetIsRunning(true); }
    void Pause() { SetIsRunning(false); }
    // Stops, clears run time and firing count, and empties the listener list; interval and repeat
    // count stay.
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
