/*
 * Reaches the state manager through the task's own manager, giving null while there is none.
 */
#include "framework/core/Task.h"

#include "framework/core/TaskManager.h"

namespace Zor::StateManagement {

StateManagement::StateManager* Task::StateManager() const {
    return TaskManager != nullptr ? TaskManager->StateManager() : nullptr;
}

} // namespace Zor::StateManagement
