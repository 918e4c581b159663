// A world service stepped at fixed phases of the frame, and the named order systems run in.
#pragma once

namespace engine {

// Where a system runs within each phase of the frame (see World.h): lower first, and systems of
// the same order in the order they were created.
enum class SystemOrder : int {
    Input = 100,    // reads the back end's events
    UiEvents = 200, // turns the frame's pointer input into UI events
    Physics = 300,  // syncs colliders and reports trigger entries
    Tweens = 400,   // tweens and delayed calls
    Timers = 500,   // timers, after the tweens of the same frame
    Scene = 600,    // draws the 3-D scene
    Ui = 700,       // draws the UI over the scene
};

class System {
public:
    virtual ~System() = default;
    virtual SystemOrder Order() const = 0;
    virtual void ReadInput() {}
    virtual void StepPhysics() {}
    virtual void Animate() {}
    virtual void Draw() {}
};

} // namespace engine
