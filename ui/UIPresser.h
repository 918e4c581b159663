// Tells whether a UI element is being pressed: set while the pointer is down on it or over it.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

// Pointer down and enter set the flag; pointer up and exit clear it. With a mouse, moving the
// pointer over the element sets it too.
class UIPresser : public engine::Component,
                  public engine::ui::IPointerDownHandler,
                  public engine::ui::IPointerUpHandler,
                  public engine::ui::IPointerEnterHandler,
                  public engine::ui::IPointerExitHandler {
public:
    bool Pressed = false;

    void OnPointerDown(const engine::ui::PointerEventData&) override { Pressed = true; }
    void OnPointerUp(const engine::ui::PointerEventData&) override { Pressed = false; }
    void OnPointerEnter(const engine::ui::PointerEventData&) override { Pressed = true; }
    void OnPointerExit(const engine::ui::PointerEventData&) override { Pressed = false; }
};
