/*
 * Moves a scripted pointer on and off an element and reads the presser's Pressed flag after each
 * frame. The flag follows whether the pointer is over the element, with or without a button held,
 * but a release clears it even there.
 */
#include "ui/UIPresser.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;

TEST(UIPresser, FollowsThePointerOntoAndOffItsElement) {
    engine::World world;
    // The input system takes ownership of the replay; the reference is kept to queue events while
    // the world runs.
    engine::Replay& script =
        world.GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
    engine::GameObject& canvas = world.CreateGameObject<engine::ui::RectTransform>("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    // A 200 by 200 element in the middle of the 1080 by 1920 screen.
    engine::GameObject& element =
        world.CreateGameObject<engine::ui::RectTransform>("Pad", &canvas.GetTransform());
    static_cast<engine::ui::RectTransform&>(element.GetTransform()).SetSizeDelta({200, 200});
    element.AddComponent<engine::ui::Image>();
    auto& presser = element.AddComponent<UIPresser>();

    struct Step {
        InputEvent event;
        bool pressed;
        const char* what;
    };
    // The steps build on one another, since pointer and button state carry over. The element
    // covers 440 to 640 across and 860 to 1060 up, so (540, 900) is on it and (540, 100) is not.
    const Step steps[] = {
        {InputEvent::PointerDown({540, 960}), true, "down on it"},
        {InputEvent::PointerMove({100, 100}), false, "dragged off while held"},
        {InputEvent::PointerMove({560, 980}), true, "back on while still held"},
        {InputEvent::PointerUp({560, 980}), false, "released"},
        {InputEvent::PointerMove({100, 960}), false, "a mouse moved off"},
        {InputEvent::PointerMove({540, 900}), true, "a mouse moved over it, no button"},
        {InputEvent::PointerMove({540, 100}), false, "and off again"},
    };
    EXPECT_FALSE(presser.Pressed);
    for (const Step& step : steps) {
        script.Queue(step.event);
        world.Step(1.0f / 60);
        EXPECT_EQ(presser.Pressed, step.pressed) << step.what;
    }
}

} // namespace
