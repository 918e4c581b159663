// The single manager that advances every running SimpleTimer once a frame, after the per-frame steps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/timer/SimpleTimer.h"

#include <cstdint>
#include <vector>

// The first access to Instance() creates an object "SimpleTimerManager" in the current world that
// survives scene loads; the world's TimerSystem runs its pass with the unscaled frame time, after
// the frame's updates and tweens.
// The list holds exactly the running timers. The pass walks it by position, reading its length at
// every step, and advances each running timer at most once: a timer that moves up because an
// earlier one left the list is still advanced, and a timer started during the pass joins at the
// end and is advanced in that pass, unless the pass had already advanced it (paused and started
// again by a listener).
class SimpleTimerManager : public engine::Component {
public:
    static SimpleTimerManager& Instance();
    // The manager of the current world if it has been created, else null.
    static SimpleTimerManager* Existing();

    // Appends the timer unless it is already in the list.
    void AddTimer(const SimpleTimer& timer);
    void RemoveTimer(const SimpleTimer& timer);

    const std::vector<SimpleTimer>& Timers() const { return m_timers; }

    // Makes sure the world's TimerSystem exists.
    void OnCreate() override;
    // The pass over the running timers.
    void Tick();
    // Timers still listed are stopped, so that none claims to run without a manager.
    void OnDestroy() override;

private:
    static engine::Handle<SimpleTimerManager> m_instance;

    std::vector<SimpleTimer> m_timers;
    // The next position the pass visits, moved back when a timer before it leaves the list.
    std::size_t m_next = 0;
    bool m_inPass = false;
};
