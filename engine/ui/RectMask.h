// Clips the UI elements below it to its own rectangle, in screen space.
#pragma once

#include "engine/ui/UiElement.h"

namespace engine::ui {

// The clip is the screen-aligned box round the rectangle's corners, cut by the clips of the masks
// above it. A disabled mask clips nothing.
class RectMask final : public UiElement {
public:
    RectMask() : UiElement(Kind::Mask) {}
};

} // namespace engine::ui
