#include "framework/timer/TimerSystem.h"

#include "framework/timer/SimpleTimerManager.h"
#include "framework/timer/TimerManager.h"

namespace Zor::Timer {

void TimerSystem::Animate() {
    for (TimerManager* manager : m_world.Each<TimerManager>(engine::ComponentFilter::ActiveAndEnabled)) {
        if (!manager->IsMarkedForDestroy()) {
            m_timerManagers.push_back(manager);
        }
    }
    for (SimpleTimerManager* manager :
         m_world.Each<SimpleTimerManager>(engine::ComponentFilter::ActiveAndEnabled)) {
        if (!manager->IsMarkedForDestroy()) {
            m_simpleManagers.push_back(manager);
        }
    }
    // Managers are only freed at the frame's destruction step, so the pointers hold for the pass.
    for (TimerManager* manager : m_timerManagers) {
        manager->Tick();
    }
    for (SimpleTimerManager* manager : m_simpleManagers) {
        manager->Tick();
    }
    m_timerManagers.clear();
    m_simpleManagers.clear();
}

} // namespace Zor::Timer
