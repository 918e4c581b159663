/*
 * Hands out sub-state bits and, on a change, hides and then shows tasks by testing their masks
 * against the new sub-state. Tasks can call back into these methods, so two counters guide the
 * loops: m_passes tells whether a loop is on the stack, and m_changes whether a newer change has
 * begun. Destroyed tasks move to m_released, which an Update outside every loop empties.
 */
#include "framework/core/TaskManager.h"

#include "engine/core/Log.h"
#include "framework/core/Task.h"

namespace Zor::StateManagement {

namespace {
constexpr std::int32_t kMaxStates = 64;
}

class TaskManager::Pass {
public:
    explicit Pass(TaskManager& manager) : m_manager(manager) { ++m_manager.m_passes; }
    ~Pass() { --m_manager.m_passes; }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

private:
    TaskManager& m_manager;
};

TaskManager::TaskManager(StateManagement::StateManager* stateManager) : m_stateManager(stateManager) {}

TaskManager::~TaskManager() = default;

std::int64_t TaskManager::CreateState() {
    if (m_lastStateId >= kMaxStates) {
        engine::Log::Error("[TaskManager] - All 64 sub-states are taken; no new one is made.");
        return 0;
    }
    // Shifted as unsigned so that bit 63 can be reached too; the first three calls give 1, 2 and
    // 4.
    return static_cast<std::int64_t>(std::uint64_t{1} << m_lastStateId++);
}

std::int64_t TaskManager::AllStates() const {
    // Shifting by 64 is undefined, so the full set is given directly as -1, all bits set. With
    // three sub-states the shift below gives 8 - 1 = 7.
    if (m_lastStateId >= kMaxStates) {
        return -1;
    }
    return static_cast<std::int64_t>((std::uint64_t{1} << m_lastStateId) - 1);
}

void TaskManager::AddTask(std::unique_ptr<StateManagement::Task> task, std::int64_t activeStates) {
    task->TaskManager = this;
    m_tasks.push_back(TaskData{std::move(task), activeStates});
}

void TaskManager::ChangeState(std::int64_t stateId) {
    m_currentState = stateId;
    // A nested ChangeState raises m_changes, so the outer call's number no longer matches and both
    // of its loops stop.
    const std::uint64_t change = ++m_changes;
    const Pass pass(*this);
    for (std::size_t i = 0; i < m_tasks.size() && m_changes == change; ++i) {
        // With ActiveStates 6, sub-state 2 leaves 2 & ~6 = 0 and the task stays, while sub-state 1
        // leaves 1 and the task is hidden.
        if (!ContainState(m_tasks[i].ActiveStates, stateId)) {
            m_tasks[i].Task->SetActive(false);
        }
    }
    for (std::size_t i = 0; i < m_tasks.size() && m_changes == change; ++i) {
        if (ContainState(m_tasks[i].ActiveStates, stateId)) {
            m_tasks[i].Task->SetActive(true);
        }
    }
}

void TaskManager::Update(float deltaTime) {
    if (m_passes == 0) {
        m_released.clear();
    }
    const Pass pass(*this);
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        StateManagement::Task& task = *m_tasks[i].Task;
        if (task.Active()) {
            task.Update(deltaTime);
        }
    }
}

void TaskManager::Destroy() {
    {
        const Pass pass(*this);
        for (std::size_t i = 0; i < m_tasks.size(); ++i) {
            StateManagement::Task& task = *m_tasks[i].Task;
            // Cleared before Destroy, so during its own teardown the task already gets null from
            // StateManager().
            task.TaskManager = nullptr;
            task.Destroy();
        }
    }
    for (TaskData& record : m_tasks) {
        m_released.push_back(std::move(record.Task));
    }
    m_tasks.clear();
    m_lastStateId = 0;
}

} // namespace Zor::StateManagement
