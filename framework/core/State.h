// One state of a StateManager: an event listener with its own task manager.
#pragma once

#include "framework/core/IUpdate.h"
#include "framework/event/EventListener.h"

#include <memory>

namespace Zor::StateManagement {

class StateManager;
class TaskManager;

class State : public Zor::Event::EventListener, public Zor::IUpdate {
public:
    explicit State(StateManagement::StateManager& stateManager);
    ~State() override;

    StateManagement::StateManager* StateManager() const { return m_stateManager; }
    void SetStateManager(StateManagement::StateManager* stateManager) { m_stateManager = stateManager; }
    StateManagement::TaskManager& TaskManager() const { return *m_taskManager; }

    // Updates the tasks.
    void Update(float deltaTime) override;
    // Stops listening for every event, then destroys every task.
    void Destroy() override;

private:
    StateManagement::StateManager* m_stateManager;
    std::unique_ptr<StateManagement::TaskManager> m_taskManager;
};

} // namespace Zor::StateManagement
