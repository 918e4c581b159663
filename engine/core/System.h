// A world service stepped at fixed phases of the frame, and the named order systems run in.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Where a system runs within each phase of the frame (see World.h): lower first, and systems of
// the same order in the order they were created. Values in between place a system among these.
namespace SystemOrder {
inline constexpr int Input = 100;    // reads the back end's events
inline constexpr int UiEvents = 200; // turns the frame's pointer input into UI events
inline constexpr int Physics = 300;  // syncs colliders and reports trigger entries
inline constexpr int Tweens = 400;   // tweens and delayed calls
inline constexpr int Timers = 500;   // timers, after the tweens of the same frame
inline constexpr int Scene = 600;    // draws the 3-D scene
inline constexpr int Ui = 700;       // draws the UI over the scene
} // namespace SystemOrder

// Every system names its place with one of the SystemOrder values.
class System {
public:
    virtual ~System() = default;
    virtual int Order() const = 0;
    virtual void ReadInput() {}
    virtual void StepPhysics() {}
    virtual void Animate() {}
    virtual void Draw() {}
    // Adds a line (with the class in brackets) for each of the system's invariants that is broken;
    // World::Validate calls it.
    virtual void Validate(std::vector<std::string>& /*problems*/) const {}
};

} // namespace engine
