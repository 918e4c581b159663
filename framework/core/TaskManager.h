// The tasks of one state, each active in a mask of sub-states; a sub-state id is one bit of 64.
#pragma once

#include "framework/core/IDestroyable.h"
#include "framework/core/IUpdate.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zor::StateManagement {

class StateManager;
class Task;

// Passes walk the live list by position and read its length at every step, so:
// - a task added during a pass is visited by the rest of it (added while hiding, it is hidden or
//   shown by that change; added while showing, it is shown if its mask covers the sub-state and
//   otherwise keeps its flag, as after any AddTask);
// - a ChangeState asked for during a change takes over: the outer change stops where it is, so
//   the flags end up matching the newest CurrentState and no task is shown twice by one change;
// - a Destroy during a pass empties the list and ends the pass; the destroyed tasks are kept in
//   memory until the next Update begins (or the manager goes), since one of them may be running.
// CreateState past the 64th sub-state logs an error and returns 0, the id of no sub-state.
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
