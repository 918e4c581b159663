// A state's tasks, switched on and off by sub-state, each sub-state being one bit of a 64-bit mask.
#pragma once

#include "framework/core/IDestroyable.h"
#include "framework/core/IUpdate.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zor::StateManagement {

class StateManager;
class Task;

// Every loop over m_tasks uses an index and compares it with the current size on each step, so a
// task's Show, Update or Destroy may change the list while a loop runs:
// - an AddTask from inside a loop is reached by that same loop (from the hiding loop the new task
//   is hidden or shown by this change; from the showing loop it is shown when its mask matches,
//   and otherwise left as AddTask leaves any task);
// - a nested ChangeState wins: the outer one gives up where it stands, so flags follow the latest
//   CurrentState and one change never shows a task twice;
// - a nested Destroy empties the list, which ends the loop; the tasks it removed stay allocated
//   until the next Update starts (or the manager is destroyed), as the caller may be one of them.
// Past 64 sub-states CreateState logs an error and returns 0, which matches no sub-state.
class TaskManager : public Zor::IUpdate, public Zor::IDestroyable {
public:
    struct TaskData {
        std::unique_ptr<StateManagement::Task> Task;
        std::int64_t ActiveStates;
    };

    explicit TaskManager(StateManagement::StateManager* stateManager);
    ~TaskManager() override;
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    StateManagement::StateManager* StateManager() const { return m_stateManager; }
    void SetStateManager(StateManagement::StateManager* stateManager) { m_stateManager = stateManager; }
    std::int64_t CurrentState() const { return m_currentState; }
    void SetCurrentState(std::int64_t state) { m_currentState = state; }

    std::int64_t CreateState();
    // Every sub-state created so far; 0 when none was.
    std::int64_t AllStates() const;
    // True when every bit of stateId is set in stateFlags.
    static bool ContainState(std::int64_t stateFlags, std::int64_t stateId) {
        return (stateId & ~stateFlags) == 0;
    }

    // Neither shows nor hides the task: the next ChangeState sets its flag.
    void AddTask(std::unique_ptr<StateManagement::Task> task, std::int64_t activeStates);
    // Hides every task whose mask lacks the sub-state, then shows every task whose mask has it.
    void ChangeState(std::int64_t stateId);
    // Updates the active tasks in the order they were added.
    void Update(float deltaTime) override;
    // Destroys every task and starts numbering sub-states from bit 0 again.
    void Destroy() override;

    const std::vector<TaskData>& Tasks() const { return m_tasks; }

private:
    class Pass;

    StateManagement::StateManager* m_stateManager;
    std::int64_t m_currentState = 0;
    std::vector<TaskData> m_tasks;
    std::int32_t m_lastStateId = 0;
    int m_passes = 0;
    std::uint64_t m_changes = 0;
    std::vector<std::unique_ptr<StateManagement::Task>> m_released;
};

} // namespace Zor::StateManagement
