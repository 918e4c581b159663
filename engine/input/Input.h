// Class-wide access to the current world's input and screen, for game code.
#pragma once

#include "engine/input/Key.h"

#include <glm/glm.hpp>

#include <string_view>

namespace engine {

class Input {
public:
    static bool PointerDown();
    static bool PointerHeld();
    static bool PointerUp();
    static glm::vec2 PointerPosition();
    static bool KeyDown(Key key);
    static bool KeyHeld(Key key);
    static bool KeyUp(Key key);
    static float AxisRaw(std::string_view axis);
};

class Screen {
public:
    static int Width();
    static int Height();
    // Dots per inch, 0 when the device does not say.
    static float Dpi();
};

} // namespace engine
