// One job inside a state: it is visible and ticked only for the sub-states its mask names.
#pragma once

#include "framework/core/IUpdate.h"
#include "framework/event/EventListener.h"

namespace Zor::StateManagement {

class StateManager;
class TaskManager;

// Show follows the Active flag on every write of it. Tasks start out active; made through
// Zor::Event::MakeListener, a task gets Show(true) as soon as it is fully built, which is before any
// task manager takes it.
class Task : public Zor::Event::EventListener, public Zor::IUpdate {
public:
    Task() = default;

    // Who holds the task: null until AddTask, and null again once that manager is destroyed.
    StateManagement::TaskManager* TaskManager = nullptr;

    StateManagement::StateManager* StateManager() const;

    virtual void Show(bool show) = 0;

protected:
    void OnActiveChanged() override { Show(Active()); }
};

} // namespace Zor::StateManagement
