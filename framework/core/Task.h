// A piece of a state's work, shown and updated while its task manager's sub-state is one of its own.
#pragma once

#include "framework/core/IUpdate.h"
#include "framework/event/EventListener.h"

namespace Zor::StateManagement {

class StateManager;
class TaskManager;

// Every write of Active calls Show with the new flag. A new task is active: build it with
// Zor::Event::MakeListener, which runs its first Show(true) once it is complete and before it
// belongs to any task manager.
class Task : public Zor::Event::EventListener, public Zor::IUpdate {
public:
    Task() = default;

    // The manager the task was added to; empty before AddTask and after that manager's Destroy.
    StateManagement::TaskManager* TaskManager = nullptr;

    StateManagement::StateManager* StateManager() const;

    virtual void Show(bool show) = 0;

protected:
    void OnActiveChanged() override { Show(Active()); }
};

} // namespace Zor::StateManagement
