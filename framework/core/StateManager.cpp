/*
 * Swaps and updates the current state, parking replaced ones in m_retired until an Update that is
 * not nested in another frees them.
 */
#include "framework/core/StateManager.h"

#include "framework/core/State.h"

namespace Zor::StateManagement {

StateManager::StateManager() = default;
StateManager::~StateManager() = default;

void StateManager::ChangeState(std::unique_ptr<State> newState) {
    // Each pass empties m_currentState before Destroy, so a state installed by a ChangeState made
    // from there is found and destroyed by the next pass.
    while (m_currentState) {
        std::unique_ptr<State> old = std::move(m_currentState);
        old->Destroy();
        m_retired.push_back(std::move(old));
    }
    m_currentState = std::move(newState);
}

void StateManager::Update(float deltaTime) {
    if (m_updating == 0) {
        m_retired.clear();
    }
    if (!m_currentState || m_isPause) {
        return;
    }
    struct Updating {
        int& depth;
        explicit Updating(int& counter) : depth(counter) { ++depth; }
        ~Updating() { --depth; }
    } updating(m_updating);
    m_currentState->Update(deltaTime);
}

} // namespace Zor::StateManagement
