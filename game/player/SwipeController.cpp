/*
 * Turns pointer press, hold and release into one swipe direction that lasts a single update. Each
 * update clears the last result; then a press stores the start point, a release resets the drag,
 * and a held pointer is measured against that start. Crossing the threshold ends the drag, so one
 * press reports once.
 */
#include "game/player/SwipeController.h"

#include "engine/input/Input.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(SwipeController, "SwipeController");

namespace {
const bool g_swipeTypes = engine::RegisterEnum<SwipeType>({{"None", SwipeType::None},
                                                           {"Up", SwipeType::Up},
                                                           {"Down", SwipeType::Down},
                                                           {"Left", SwipeType::Left},
                                                           {"Right", SwipeType::Right}});
} // namespace

void SwipeController::Reflect(engine::TypeBuilder<SwipeController>& t) {
    t.Field(ENGINE_FIELD(SwipeType))
        .Field(ENGINE_FIELD(IsDragging))
        .Field(ENGINE_FIELD(StartTouchPosition))
        .Field(ENGINE_FIELD(SwipeDelta))
        .Field(ENGINE_FIELD(MovingThreshole));
}

void SwipeController::OnUpdate() {
    HandelInput();
}

void SwipeController::HandelInput() {
    // Cleared before the early returns, so no path keeps the last frame's swipe. The leading :: is
    // needed because the member hides the enum of the same name.
    SwipeType = ::SwipeType::None;
    if (engine::Input::PointerDown()) {
        IsDragging = true;
        StartTouchPosition = engine::Input::PointerPosition();
        return;
    }
    if (engine::Input::PointerUp()) {
        Reset();
        return;
    }
    if (!engine::Input::PointerHeld()) {
        return;
    }
    // Stays zero after a swipe has fired, so holding on cannot pass the threshold again.
    SwipeDelta = glm::vec2(0.0f);
    if (IsDragging) {
        SwipeDelta = engine::Input::PointerPosition() - StartTouchPosition;
    }
    if (glm::length(SwipeDelta) > MovingThreshole) {
        // (-130, 40) has length 136, above 125, and gives Left; (100, 100) has length 141 and the
        // tie gives Up.
        if (std::fabs(SwipeDelta.x) > std::fabs(SwipeDelta.y)) {
            SwipeType = SwipeDelta.x < 0.0f ? ::SwipeType::Left : ::SwipeType::Right;
        } else {
            SwipeType = SwipeDelta.y < 0.0f ? ::SwipeType::Down : ::SwipeType::Up;
        }
        IsDragging = false;
        StartTouchPosition = glm::vec2(0.0f);
        SwipeDelta = glm::vec2(0.0f);
    }
}

void SwipeController::Reset() {
    IsDragging = false;
    StartTouchPosition = glm::vec2(0.0f);
    SwipeDelta = glm::vec2(0.0f);
    SwipeType = ::SwipeType::None;
}
