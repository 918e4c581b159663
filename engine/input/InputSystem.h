// The frame's input state: pointer, keys, raw axes and screen, read from the attached back end at
// the start of every frame.
#pragma once

#include "engine/core/World.h"
#include "engine/input/InputBackend.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputSystem final : public System {
public:
    explicit InputSystem(World& world);
    int Order() const override { return SystemOrder::Input; }

    void ReadInput() override;

    // Takes over a back end, replacing the one before; returns it for setting up.
    template <class B>
    B& Attach(std::unique_ptr<B> backend) {
        B& ref = *backend;
        m_backend = std::move(backend);
        return ref;
    }
    std::unique_ptr<InputBackend> Detach() { return std::move(m_backend); }
    InputBackend* Backend() const { return m_backend.get(); }

    // Went down this frame; held (also on the frame it went down); released this frame.
    bool PointerDown() const { return m_pointerDown; }
    bool PointerHeld() const { return m_pointerHeld; }
    bool PointerUp() const { return m_pointerUp; }
    // Pixels from the bottom-left corner, y up; where the pointer was last seen.
    glm::vec2 PointerPosition() const { return m_pointerPosition; }

    bool KeyDown(Key key) const { return m_keyDown[Index(key)]; }
    bool KeyHeld(Key key) const { return m_keyHeld[Index(key)]; }
    bool KeyUp(Key key) const { return m_keyUp[Index(key)]; }
    // "Horizontal" (right and D against left and A) or "Vertical" (up and W against down and S):
    // -1, 0 or 1.
    float AxisRaw(std::string_view axis);

    // The back end's screen, or the headless one without a back end.
    ScreenInfo Screen() const { return m_backend ? m_backend->Screen() : kHeadlessScreen; }

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    void Apply(const InputEvent& event);
    float Axis(Key plus, Key plusAlt, Key minus, Key minusAlt) const;

    std::unique_ptr<InputBackend> m_backend;
    std::vector<InputEvent> m_events;
    bool m_pointerDown = false;
    bool m_pointerHeld = false;
    bool m_pointerUp = false;
    glm::vec2 m_pointerPosition{0.0f};
    std::array<bool, kKeyCount> m_keyDown{};
    std::array<bool, kKeyCount> m_keyHeld{};
    std::array<bool, kKeyCount> m_keyUp{};
    std::set<std::string, std::less<>> m_unknownAxes;
};

} // namespace engine
