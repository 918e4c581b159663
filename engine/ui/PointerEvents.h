// The pointer events a UI component can take, one interface per event, and what each one carries.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

// Screen positions in pixels from the bottom-left corner, y up. The objects are valid for the
// call only.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    // The element under the pointer, or null.
    GameObject* hovered = nullptr;
    // The object that took the current press, or null.
    GameObject* pressed = nullptr;
};

// Events go to every live component on the receiving object that takes them. Down goes to the
// first object from the element under the pointer upward that takes it; that object (or, when
// none takes down, the first that takes clicks) holds the press, gets the up, and gets the click
// when the pointer is released over an element whose first click taker is that same object.
// Enter and exit go to every object from the element under the pointer to its root as the
// pointer comes onto and leaves them, pressed or not. A press selects the first object upward
// that takes selection, and deselects the one selected before.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace engine::ui
