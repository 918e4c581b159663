/*
 * Turns the back end's events into the state that game code asks about. ReadInput drops the last
 * frame's down and up flags, then Apply folds in the new events in order, while held flags and the
 * pointer position carry over. AxisRaw is worked out from the held keys on demand.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"

namespace engine {

InputSystem::InputSystem(World&) {}

void InputSystem::ReadInput() {
    m_pointerDown = false;
    m_pointerUp = false;
    m_keyDown.fill(false);
    m_keyUp.fill(false);
    // Without a back end, held keys and the pointer position stay as they were.
    if (!m_backend) {
        return;
    }
    m_events.clear();
    m_backend->Poll(m_events);
    for (const InputEvent& event : m_events) {
        Apply(event);
    }
}

void InputSystem::Apply(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::PointerDown:
        m_pointerDown = true;
        m_pointerHeld = true;
        m_pointerPosition = event.position;
        break;
    case InputEvent::Type::PointerMove:
        m_pointerPosition = event.position;
        break;
    case InputEvent::Type::PointerUp:
        // A release without a press (the press came before the back end was attached) still counts.
        m_pointerUp = true;
        m_pointerHeld = false;
        m_pointerPosition = event.position;
        break;
    case InputEvent::Type::KeyDown:
        // A repeated press of a held key is no new press, but a press already seen in this poll
        // stays: down, up, down still reads as down.
        m_keyDown[Index(event.key)] = !m_keyHeld[Index(event.key)] || m_keyDown[Index(event.key)];
        m_keyHeld[Index(event.key)] = true;
        break;
    case InputEvent::Type::KeyUp:
        m_keyUp[Index(event.key)] = m_keyHeld[Index(event.key)] || m_keyUp[Index(event.key)];
        m_keyHeld[Index(event.key)] = false;
        break;
    }
}

float InputSystem::Axis(Key plus, Key plusAlt, Key minus, Key minusAlt) const {
    const bool up = KeyHeld(plus) || KeyHeld(plusAlt);
    const bool down = KeyHeld(minus) || KeyHeld(minusAlt);
    // Opposite keys held together cancel out: 1 - 1 gives 0.
    return static_cast<float>(static_cast<int>(up) - static_cast<int>(down));
}

float InputSystem::AxisRaw(std::string_view axis) {
    if (axis == "Horizontal") {
        return Axis(Key::RightArrow, Key::D, Key::LeftArrow, Key::A);
    }
    if (axis == "Vertical") {
        return Axis(Key::UpArrow, Key::W, Key::DownArrow, Key::S);
    }
    // The set remembers each unknown name, so it is logged once and not on every frame.
    if (m_unknownAxes.emplace(axis).second) {
        Log::Error("[Input] - There is no axis \"" + std::string(axis) + "\"; it reads 0.");
    }
    return 0.0f;
}

} // namespace engine
