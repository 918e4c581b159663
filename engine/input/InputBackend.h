// Where input comes from: a desktop window, a browser page or a script feeds the input system through
// this interface, one poll per frame.
#pragma once

#include "engine/input/Key.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

// A pointer (finger or mouse) or key change, with pointer positions in pixels from the bottom-left
// corner of the screen, y up.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    glm::vec2 position{0.0f};
    Key key = Key::Space;

    static InputEvent PointerDown(const glm::vec2& at) { return {Type::PointerDown, at, Key::Space}; }
    static InputEvent PointerMove(const glm::vec2& to) { return {Type::PointerMove, to, Key::Space}; }
    static InputEvent PointerUp(const glm::vec2& at) { return {Type::PointerUp, at, Key::Space}; }
    static InputEvent KeyDown(Key key) { return {Type::KeyDown, glm::vec2(0.0f), key}; }
    static InputEvent KeyUp(Key key) { return {Type::KeyUp, glm::vec2(0.0f), key}; }

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// Screen size in pixels and dots per inch, 0 when the device does not say.
struct ScreenInfo {
    int width = 0;
    int height = 0;
    float dpi = 0.0f;
    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// The screen of a run without a window: a portrait phone of unknown density.
inline constexpr ScreenInfo kHeadlessScreen{1080, 1920, 0.0f};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends what happened since the last poll, in order. Called once at the start of each frame.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
    virtual ScreenInfo Screen() const = 0;
};

} // namespace engine
