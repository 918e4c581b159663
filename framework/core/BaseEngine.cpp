/*
 * Creates the state manager before calling Initialize, then passes the world clock's deltaTime to
 * it on each update that finds a current state.
 */
#include "framework/core/BaseEngine.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Zor {

void BaseEngine::OnCreate() {
    m_stateManager = std::make_unique<StateManagement::StateManager>();
    Initialize();
}

void BaseEngine::OnUpdate() {
    if (m_stateManager->CurrentState() == nullptr) {
        return;
    }
    m_stateManager->Update(GetGameObject().GetWorld().GetClock().deltaTime);
}

} // namespace Zor
