/*
 * Checks how queued events become the per-frame pointer, key and axis states that game code reads
 * through the static Input and Screen calls. A scripted replay acts as the input back end: a test
 * queues events on it, steps the world once so the input system takes them in, and then reads the
 * states. Down and up are edges that last one frame, while held and the position carry over until
 * another event changes them.
 */
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;

// The member order matters: the input system comes from the world, and the script is attached to
// that system. Attach takes ownership of the replay, so `script` is only a reference to it.
class InputTest : public ::testing::Test {
protected:
    engine::World world;
    engine::InputSystem& input = world.GetSystem<engine::InputSystem>();
    engine::Replay& script = input.Attach(std::make_unique<engine::Replay>());
};

TEST_F(InputTest, PointerStatesFollowTheEventsOfEachFrame) {
    // One step of the world: the events queued before it and the states expected after it.
    struct Frame {
        std::vector<InputEvent> events;
        bool down, held, up;
        glm::vec2 position;
    };
    const Frame frames[] = {
        {{}, false, false, false, {0, 0}},
        {{InputEvent::PointerDown({10, 20})}, true, true, false, {10, 20}},
        {{}, false, true, false, {10, 20}},
        {{InputEvent::PointerMove({30, 25}), InputEvent::PointerMove({40, 26})},
         false,
         true,
         false,
         {40, 26}},
        {{InputEvent::PointerUp({41, 27})}, false, false, true, {41, 27}},
        {{}, false, false, false, {41, 27}},
        // A tap within one frame: down and released, not held.
        {{InputEvent::PointerDown({5, 5}), InputEvent::PointerUp({5, 5})}, true, false, true, {5, 5}},
        // Released and pressed again within one frame: still held.
        {{InputEvent::PointerDown({1, 1})}, true, true, false, {1, 1}},
        {{InputEvent::PointerUp({1, 1}), InputEvent::PointerDown({2, 2})}, true, true, true, {2, 2}},
    };
    // The rows are one continuous session, not separate cases: each starts from the state the row
    // before left, so reordering them changes what is expected.
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        for (const InputEvent& event : frames[i].events) {
            // Events must be queued before the step that should see them.
            script.Queue(event);
        }
        world.Step(1.0f / 60);
        EXPECT_EQ(Input::PointerDown(), frames[i].down) << "frame " << i;
        EXPECT_EQ(Input::PointerHeld(), frames[i].held) << "frame " << i;
        EXPECT_EQ(Input::PointerUp(), frames[i].up) << "frame " << i;
        EXPECT_EQ(Input::PointerPosition(), frames[i].position) << "frame " << i;
    }
}

TEST_F(InputTest, RawAxesComeFromArrowsAndWasdAndKeysReportTheirEdges) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel out, as with LeftArrow and D, and two keys for one direction do not add
    // up: DownArrow with S gives -1, not -2.
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::RightArrow}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::LeftArrow, Key::D}, 0, 0},
        {{Key::W, Key::RightArrow}, 1, 1},
        {{Key::DownArrow, Key::S, Key::A}, -1, -1},
    };
    for (const Case& c : cases) {
        for (Key key : c.held) {
            script.Queue(InputEvent::KeyDown(key));
        }
        // The second step brings no events, which shows that an axis follows the keys being held
        // and not the moment they were pressed.
        world.Step(1.0f / 60);
        world.Step(1.0f / 60);
        EXPECT_EQ(Input::AxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::AxisRaw("Vertical"), c.vertical);
        // Releasing the keys and stepping once more keeps them from leaking into the next case.
        for (Key key : c.held) {
            script.Queue(InputEvent::KeyUp(key));
        }
        world.Step(1.0f / 60);
    }

    script.Queue(InputEvent::KeyDown(Key::Space));
    world.Step(1.0f / 60);
    EXPECT_TRUE(Input::KeyDown(Key::Space));
    EXPECT_TRUE(Input::KeyHeld(Key::Space));
    // A repeat while held is not a new press.
    script.Queue(InputEvent::KeyDown(Key::Space));
    world.Step(1.0f / 60);
    EXPECT_FALSE(Input::KeyDown(Key::Space));
    EXPECT_TRUE(Input::KeyHeld(Key::Space));
    script.Queue(InputEvent::KeyUp(Key::Space));
    world.Step(1.0f / 60);
    EXPECT_TRUE(Input::KeyUp(Key::Space));
    EXPECT_FALSE(Input::KeyHeld(Key::Space));
    // A step without events ends the released state, which lasts a single frame like the pressed
    // one.
    world.Step(1.0f / 60);
    EXPECT_FALSE(Input::KeyUp(Key::Space));

    engine::LogCapture log;
    // An unknown axis is read twice but logged once, so a game that asks every frame does not
    // flood the log.
    EXPECT_EQ(Input::AxisRaw("Jump"), 0.0f);
    EXPECT_EQ(Input::AxisRaw("Jump"), 0.0f);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"[Input] - There is no axis \"Jump\"; it reads 0."}));
}

TEST_F(InputTest, TheScreenIsTheBackEndsOrTheHeadlessOne) {
    // No screen has been set on the script yet, so the default 1080 by 1920 shows, the same one
    // that returns after Detach.
    EXPECT_EQ(engine::Screen::Width(), 1080);
    EXPECT_EQ(engine::Screen::Height(), 1920);
    EXPECT_EQ(engine::Screen::Dpi(), 0.0f);
    // The new size is visible at once, with no step of the world in between.
    script.SetScreen({720, 1280, 326});
    EXPECT_EQ(engine::Screen::Width(), 720);
    EXPECT_EQ(engine::Screen::Dpi(), 326.0f);
    input.Detach();
    EXPECT_EQ(engine::Screen::Height(), 1920);
}

} // namespace
