/*
 * Passes each static Input and Screen question on to the InputSystem of the world that is current
 * at the moment of the call. No world or system is kept between calls, so the answers follow when
 * another world becomes current.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {
namespace {
InputSystem& Current() {
    return World::Current().GetSystem<InputSystem>();
}
} // namespace

bool Input::PointerDown() {
    return Current().PointerDown();
}
bool Input::PointerHeld() {
    return Current().PointerHeld();
}
bool Input::PointerUp() {
    return Current().PointerUp();
}
glm::vec2 Input::PointerPosition() {
    return Current().PointerPosition();
}
bool Input::KeyDown(Key key) {
    return Current().KeyDown(key);
}
bool Input::KeyHeld(Key key) {
    return Current().KeyHeld(key);
}
bool Input::KeyUp(Key key) {
    return Current().KeyUp(key);
}
float Input::AxisRaw(std::string_view axis) {
    return Current().AxisRaw(axis);
}

int Screen::Width() {
    return Current().Screen().width;
}
int Screen::Height() {
    return Current().Screen().height;
}
float Screen::Dpi() {
    return Current().Screen().dpi;
}

} // namespace engine
