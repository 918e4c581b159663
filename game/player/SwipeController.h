// A swipe detector: classifies a press dragged further than a threshold as up, down, left or right,
// once per press.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <cstdint>

enum class SwipeType : std::int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

// SwipeType holds the swipe detected in this frame's update and goes back to None on the next.
// Equal horizontal and vertical parts count as vertical.
class SwipeController : public engine::Component {
public:
    ::SwipeType SwipeType = ::SwipeType::None;
    bool IsDragging = false;
    glm::vec2 StartTouchPosition{0.0f, 0.0f};
    glm::vec2 SwipeDelta{0.0f, 0.0f};
    float MovingThreshole = 125.0f;

    void OnUpdate() override;

    void HandelInput();
    void Reset();

    static void Reflect(engine::TypeBuilder<SwipeController>& t);
};
