/*
 * Forwards a state's update and teardown to the task manager it owns; the destructor is defined
 * here, where TaskManager is complete, because unique_ptr needs that to delete it.
 */
#include "framework/core/State.h"

#include "framework/core/TaskManager.h"

namespace Zor::StateManagement {

State::State(StateManagement::StateManager& stateManager)
    : m_stateManager(&stateManager),
      m_taskManager(std::make_unique<StateManagement::TaskManager>(&stateManager)) {}

State::~State() = default;

void State::Update(float deltaTime) {
    m_taskManager->Update(deltaTime);
}

void State::Destroy() {
    EventListener::Destroy();
    m_taskManager->Destroy();
}

} // namespace Zor::StateManagement
