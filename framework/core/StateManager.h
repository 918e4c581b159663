// Holds one current State, replaces it on request and updates it every frame unless paused.
#pragma once

#include "framework/core/IUpdate.h"

#include <memory>
#include <vector>

namespace Zor::StateManagement {

class State;

// A replaced state is destroyed (State::Destroy) at once and is empty-handed from then on, but
// its memory is kept until the next Update begins, because the change is often asked for by the
// very state or task that is running (from its Update or from an event callback).
// While the old state is being destroyed there is no current state; a state made current by a
// change asked for during that Destroy is replaced as well.
class StateManager : public Zor::IUpdate {
public:
    StateManager();
    ~StateManager() override;
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    bool IsPause() const { return m_isPause; }
    void SetIsPause(bool pause) { m_isPause = pause; }
    State* CurrentState() const { return m_currentState.get(); }

    // An empty state destroys the current one and leaves none.
    void ChangeState(std::unique_ptr<State> newState);
    void Update(float deltaTime) override;

private:
    bool m_isPause = false;
    std::unique_ptr<State> m_currentState;
    std::vector<std::unique_ptr<State>> m_retired;
    int m_updating = 0;
};

} // namespace Zor::StateManagement
