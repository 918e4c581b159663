/*
 * Drives the joystick and the left-right slider with scripted pointer and key events and checks
 * where the object carrying them ends up. The fixture queues events in a replay attached to the
 * world's input system and then steps the world once, so a component reacts to them within that
 * step. A drag therefore takes two frames: a press that sets the anchor, then a move measured from
 * it. Expected distances rest on a speed of 6 units per second over a 0.1 s step, which is 0.6
 * units a frame.
 */
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/physics/CharacterController.h"
#include "game/player/JoyStickController.h"
#include "game/player/LeftRightController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::InputEvent;
using engine::Key;

// Steps of 0.1 s: a turn covers the whole remaining angle in one frame.
constexpr float kCoarseStep = 0.1f;

class MoverTest : public ::testing::Test {
protected:
    MoverTest() {
        script.SetScreen({1080, 1920, 72.0f});
        // looking along +z and down at the ground
        camera.GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    }
    // Called without events, it steps on with the pointer and keys as earlier events left them.
    void Frame(std::initializer_list<InputEvent> events = {}) {
        for (const InputEvent& event : events) {
            script.Queue(event);
        }
        world.Step(kCoarseStep);
    }
    float Heading() const { return mover.GetTransform().EulerAngles().y; }
    glm::vec3 Position() const { return mover.GetTransform().Position(); }

    // Must stay the first member: the references below are initialised from it, in the order they
    // are declared.
    engine::World world;
    // The input system owns the replay; the reference is kept only to queue events in it.
    engine::Replay& script =
        world.GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
    engine::GameObject& camera = world.CreateGameObject("Camera");
    engine::GameObject& mover = world.CreateGameObject("Mover");
};

class JoyStickTest : public MoverTest {
protected:
    // The base fixture's objects and the joystick member exist before this body runs, so the
    // camera is set on a component already added.
    JoyStickTest() { joystick.m_mainCamera = camera.GetTransform(); }
    JoyStickController& joystick = mover.AddComponent<JoyStickController>();
};

TEST_F(JoyStickTest, DragTurnsTowardItAsSeenThroughTheCameraAndRuns) {
    struct Case {
        glm::vec2 to;
        bool reverse;
        float heading;
    };
    const Case cases[] = {
        {{100, 200}, false, 0.0f},  // screen-up: the camera's ground forward
        {{200, 100}, false, 90.0f}, // screen-right
        {{100, 200}, true, 180.0f}, // reversed: toward the camera
        {{101, 100}, false, 90.0f}, // inside the dead zone: no strength, signed zeros aim at +x
        {{99, 100}, false, 270.0f}, // and at -x
    };
    for (const Case& c : cases) {
        mover.GetTransform().SetPosition({0, 0, 0});
        // 45 degrees is none of the expected headings, so each case has to show a real turn.
        mover.GetTransform().SetEulerAngles({0, 45, 0});
        joystick.m_reverseControl = c.reverse;
        Frame({InputEvent::PointerDown({100, 100})});
        EXPECT_EQ(Position(), glm::vec3(0, 0, 0)) << "no drag yet on the frame it went down";
        Frame({InputEvent::PointerMove(c.to)});
        EXPECT_NEAR(Heading(), c.heading, 1e-3f) << c.to.x << "," << c.to.y;
        const glm::vec3 expected = mover.GetTransform().Forward() * kCoarseStep * 6.0f;
        EXPECT_NEAR(glm::length(Position() - expected), 0.0f, 1e-5f) << "full speed whatever the strength";
        // Releasing here lets the next case's press set a fresh anchor.
        Frame({InputEvent::PointerUp(c.to)});
    }
}

TEST_F(JoyStickTest, TurnCoversAFractionOfTheRemainingAngle) {
    mover.GetTransform().SetEulerAngles({0, 350, 0});
    // Turn takes no time argument, so a step without input comes first to make the frame time 1/60
    // s. The expected turn is a quarter of the 100 degrees: 350 + 25 = 375, which reads as 15.
    world.Step(1.0f / 60.0f);
    joystick.Turn({1, 0}); // 90 degrees, 100 the shortest way
    EXPECT_NEAR(Heading(), 15.0f, 1e-3f);
}

TEST_F(JoyStickTest, AnchorIsPulledAfterTheFinger) {
    Frame({InputEvent::PointerDown({100, 100})});
    Frame({InputEvent::PointerMove({600, 100})});
    // 72 dpi: pulled beyond (0.34 + 0.05) * 72 = 28.08 pixels
    EXPECT_NEAR(joystick.m_initMousePos.x, 600.0f - 28.08f, 1e-3f);
    EXPECT_NEAR(joystick.m_initMousePos.y, 100.0f, 1e-4f);
    // The anchor now sits at x = 571.92, so 560 is to its left although it is still 460 pixels
    // right of the press. With an anchor left at 100 the heading would stay at 90.
    Frame({InputEvent::PointerMove({560, 100})});
    EXPECT_NEAR(Heading(), 270.0f, 1e-3f); // back toward the anchor: reversed at once
}

TEST_F(JoyStickTest, KeyboardSteersTowardTheDiagonalAndStopsWhenReleased) {
    joystick.m_useKeyboard = true;
    camera.GetTransform().SetEulerAngles({30.0f, 90.0f, 0.0f}); // looking along +x
    // Seen through this camera, up is heading 90 and right is heading 180, so both keys together
    // aim halfway between.
    Frame({InputEvent::KeyDown(Key::UpArrow), InputEvent::KeyDown(Key::RightArrow)});
    EXPECT_NEAR(Heading(), 135.0f, 1e-3f);
    const glm::vec3 moved = Position();
    EXPECT_NEAR(glm::length(moved), kCoarseStep * 6.0f, 1e-5f);
    Frame({InputEvent::KeyUp(Key::UpArrow), InputEvent::KeyUp(Key::RightArrow)});
    EXPECT_EQ(Position(), moved);
    EXPECT_NEAR(Heading(), 135.0f, 1e-3f);
}

TEST_F(JoyStickTest, DoesNothingWithoutACamera) {
    joystick.m_mainCamera = nullptr;
    Frame({InputEvent::PointerDown({100, 100})});
    Frame({InputEvent::PointerMove({100, 300})});
    EXPECT_EQ(Position(), glm::vec3(0, 0, 0));
}

class LeftRightTest : public MoverTest {
protected:
    LeftRightTest() {
        reference.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // its right is world -z
        // The mover is inactive while the slider is added, so that the reference is in place
        // before the component wakes. Added to an active object without one, it logs an error, as
        // the last test shows.
        mover.SetActive(false);
        slider = &mover.AddComponent<LeftRightController>();
        slider->m_referenceTransform = reference.GetTransform();
        mover.SetActive(true);
    }
    // Returns how far one press-and-move shifts the mover from the origin. The release at the end
    // keeps the drag from running on into the next call.
    glm::vec3 Drag(glm::vec2 to) {
        mover.GetTransform().SetPosition({0, 0, 0});
        Frame({InputEvent::PointerDown({100, 100})});
        Frame({InputEvent::PointerMove(to)});
        const glm::vec3 moved = Position();
        Frame({InputEvent::PointerUp(to)});
        return moved;
    }
    engine::GameObject& reference = world.CreateGameObject("Track");
    LeftRightController* slider = nullptr;
};

TEST_F(LeftRightTest, HorizontalDragSlidesAlongTheReferenceRight) {
    struct Case {
        glm::vec2 to;
        float along; // distance along the reference's right
    };
    const Case cases[] = {
        {{110, 100}, 0.6f},    // full speed from a pixel on
        {{40, 180}, -0.6f},    // only the horizontal part counts
        {{100.5f, 100}, 0.3f}, // sub-pixel drags slide proportionally slower
        {{100, 150}, 0.0f},    // straight up: nothing
    };
    for (const Case& c : cases) {
        const glm::vec3 moved = Drag(c.to);
        // The reference's right is world -z, so a positive distance along it shows up as a
        // negative z.
        EXPECT_NEAR(glm::length(moved - glm::vec3(0, 0, -c.along)), 0.0f, 1e-5f) << c.to.x << "," << c.to.y;
    }
}

TEST_F(LeftRightTest, AnchorIsPulledEvenByVerticalDrags) {
    Frame({InputEvent::PointerDown({100, 100})});
    Frame({InputEvent::PointerMove({100, 150})});
    EXPECT_EQ(Position(), glm::vec3(0, 0, 0));
    // The 50 pixel drag is longer than the 28.08 pixel reach, so the anchor follows up to y =
    // 121.92 even though nothing slides.
    EXPECT_NEAR(slider->m_initMousePos.y, 150.0f - 28.08f, 1e-3f);
    EXPECT_NEAR(slider->m_initMousePos.x, 100.0f, 1e-4f);
}

TEST_F(LeftRightTest, KeyboardSlidesByTheHorizontalAxis) {
    slider->m_useKeyboard = true;
    Frame({InputEvent::KeyDown(Key::LeftArrow)});
    EXPECT_NEAR(glm::length(Position() - glm::vec3(0, 0, 0.6f)), 0.0f, 1e-5f);
    Frame({InputEvent::KeyUp(Key::LeftArrow)});
    // One more frame after the release shows that the key no longer acts: the total stays at the
    // 0.6 of the first frame.
    Frame();
    EXPECT_NEAR(glm::length(Position() - glm::vec3(0, 0, 0.6f)), 0.0f, 1e-5f);
}

TEST_F(LeftRightTest, CharacterControllerModeMovesOnlyThroughOne) {
    slider->m_useCharacterController = true;
    // In this mode with no controller set, the slider does not fall back to moving the transform
    // itself.
    EXPECT_EQ(Drag({200, 100}), glm::vec3(0, 0, 0));
    slider->m_characterController = &mover.AddComponent<engine::CharacterController>();
    EXPECT_NEAR(Drag({200, 100}).z, -0.6f, 1e-4f);
}

TEST(LeftRightController, MissingReferenceIsReportedWhenCreated) {
    engine::World world;
    // The capture has to exist before the component is added, because the error is logged during
    // that call.
    engine::LogCapture log;
    auto& slider = world.CreateGameObject("Slider").AddComponent<LeftRightController>();
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"Reference Transform not set!!"});
    EXPECT_TRUE(slider.Enabled());
}

} // namespace
