// A component that runs its logic as states of a StateManager, updated every frame.
#pragma once

#include "engine/core/Component.h"
#include "framework/core/IInitialize.h"
#include "framework/core/StateManager.h"

#include <memory>

namespace Zor {

// Subclasses set up their first state in Initialize, which runs when the component is created,
// once the state manager exists. Until a state is current the per-frame step does nothing.
class BaseEngine : public engine::Component, public IInitialize {
public:
    void OnCreate() final;
    // Updates the state manager with the scaled frame time.
    void OnUpdate() override;

protected:
    std::unique_ptr<StateManagement::StateManager> m_stateManager;
};

} // namespace Zor
