// Advances the framework's timer managers where the frame advances its timers: after the tweens.
#pragma once

#include "engine/core/World.h"

#include <vector>

class SimpleTimerManager;

namespace Zor::Timer {

class TimerManager;

// Made by the first manager of a world. Each frame it runs the pass of every enabled manager on
// an active object (owner-keyed managers first, in the index order), skipping those marked for
// destruction.
class TimerSystem final : public engine::System {
public:
    explicit TimerSystem(engine::World& world) : m_world(world) {}
    int Order() const override { return engine::SystemOrder::Timers; }
    void Animate() override;

private:
    engine::World& m_world;
    // The managers of this pass, gathered first: a callback may add or destroy managers.
    std::vector<TimerManager*> m_timerManagers;
    std::vector<SimpleTimerManager*> m_simpleManagers;
};

} // namespace Zor::Timer
