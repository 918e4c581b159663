/*
 * Tests the camera rig that follows a target, the main camera's projection to the screen, and the
 * detector that turns a pointer drag into a swipe. Worlds are stepped by hand, frame by frame, so
 * positions can be compared with worked values. Rigs are made while the target is at the origin,
 * which fixes the distances they keep later. Pointer input is queued on a replay script and takes
 * effect in the next step.
 */
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/player/CameraController.h"
#include "game/player/MainCamera.h"
#include "game/player/SwipeController.h"
#include "tests/support/FrameStep.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;

using topple::test::kStep;

// Rounds to thousandths, so positions with small float errors can be compared with EXPECT_EQ.
glm::vec3 Near(const glm::vec3& v) {
    return glm::round(v * 1000.0f) / 1000.0f;
}

class RigTest : public ::testing::Test {
protected:
    // The rig is made while the target stands at the origin.
    CameraController& MakeRig(const glm::vec3& at, bool behind = true) {
        engine::GameObject& object = world.CreateGameObject("Rig");
        // Kept inactive until the target and the side are set, so that the rig does not start up
        // without them.
        object.SetActive(false);
        object.GetTransform().SetPosition(at);
        auto& rig = object.AddComponent<CameraController>();
        rig.m_target = target.GetTransform();
        rig.m_behide = behind;
        object.SetActive(true);
        return rig;
    }
    engine::World world;
    // Created from world, so it must be declared after it.
    engine::GameObject& target = world.CreateGameObject("Target");
};

TEST_F(RigTest, TheRigKeepsItsMeasuredDistancesFromTheTarget) {
    struct Case {
        glm::vec3 start;
        bool behind;
        glm::vec3 targetAt;
        glm::vec3 expected;
    };
    // The first rig measures 2, 5 and 10. Behind a target at (3, 0, 20) it goes to (3 + 2, 0 + 5,
    // 20 - 10). The last one is not behind, so its 10 is added: (1 + 2, 1 + 5, 1 + 10).
    const Case cases[] = {
        {{2, 5, -10}, true, {3, 0, 20}, {5, 5, 10}},
        {{-2, 5, 10}, true, {0, 0, 0}, {2, 5, -10}}, // the signs of the x and z offsets are lost
        {{-2, 5, 10}, false, {1, 1, 1}, {3, 6, 11}},
    };
    for (const Case& c : cases) {
        // The target returns to the origin before each new rig; otherwise the rig would measure
        // from the previous case's place.
        target.GetTransform().SetPosition({0, 0, 0});
        CameraController& rig = MakeRig(c.start, c.behind);
        target.GetTransform().SetPosition(c.targetAt);
        world.Step(kStep);
        EXPECT_EQ(Near(rig.GetTransform().Position()), c.expected);
        EXPECT_EQ(CameraController::Instance(), &rig) << "the rig made last";
        world.Destroy(rig.GetGameObject());
        world.Step(kStep);
    }
}

TEST_F(RigTest, TheWinMoveOwnsThePositionUntilReset) {
    CameraController& rig = MakeRig({2, 5, -10});
    const glm::quat startRotation = rig.GetTransform().Rotation();
    rig.OnWin({0, 10, 0});
    for (int i = 0; i < 30; ++i) {
        // The target keeps moving, so a rig that still followed it would be pulled away from the
        // win move.
        target.GetTransform().SetPosition({0, 0, static_cast<float>(i)});
        world.Step(kStep);
    }
    const glm::vec3 halfway = rig.GetTransform().Position();
    // Height runs from 5 to 10, and after 30 frames the move is half done: 5 + 5 / 2 = 7.5.
    EXPECT_NEAR(halfway.y, 7.5f, 0.05f) << "half the way along the cubic ease";
    rig.GetTransform().SetEulerAngles({0, 90, 0});
    rig.Reset();
    EXPECT_EQ(Near(rig.GetTransform().Position()), glm::vec3(2, 5, -10));
    EXPECT_EQ(rig.GetTransform().Rotation(), startRotation);
    EXPECT_EQ(engine::Tweens::PlayingCount(rig.GetTransform()), 0);
    world.Step(kStep);
    // The target was left at z = 29, and the rig keeps 10 behind it: 29 - 10 = 19.
    EXPECT_EQ(Near(rig.GetTransform().Position()), glm::vec3(2, 5, 19)) << "following again";

    // The camera sits on the rig's own object here, so its shake is counted on the rig's
    // transform.
    rig.m_camera = &rig.GetGameObject().AddComponent<engine::Camera>();
    rig.Shake(0.5f, 1.0f);
    EXPECT_EQ(engine::Tweens::PlayingCount(rig.GetTransform()), 1) << "the camera's own transform shakes";
}

TEST(MainCameraTest, TheLastOneMadeIsTheInstanceAndProjectsThroughItsCamera) {
    engine::World world;
    auto& first = world.CreateGameObject("A").AddComponent<MainCamera>();
    auto& second = world.CreateGameObject("B").AddComponent<MainCamera>();
    EXPECT_EQ(MainCamera::Instance(), &second);
    EXPECT_EQ(first.GetScreenPos({0, 0, 5}), glm::vec3(0.0f)) << "no camera";
    second.m_camera = &second.GetGameObject().AddComponent<engine::Camera>();
    const glm::vec3 centre = second.GetScreenPos({0, 0, 5});
    // A point straight ahead lands in the middle of the screen; z carries its distance from the
    // camera, 5.
    EXPECT_NEAR(centre.x, 540.0f, 0.01f);
    EXPECT_NEAR(centre.y, 960.0f, 0.01f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
}

TEST(SwipeDetectorTest, ADragPastTheThresholdIsOneSwipeByItsLongerSide) {
    struct Case {
        glm::vec2 drag;
        SwipeType expected;
    };
    const Case cases[] = {
        {{130, 50}, SwipeType::Right}, {{-40, -200}, SwipeType::Down}, {{100, 0}, SwipeType::None},
        {{100, 100}, SwipeType::Up}, // about 141; equal parts count as vertical
        {{-200, 10}, SwipeType::Left},
    };
    engine::World world;
    // The world's input system owns the script; the reference returned here is used to queue
    // events.
    auto& script = world.GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
    auto& detector = world.CreateGameObject("Swipe").AddComponent<SwipeController>();
    const glm::vec2 start(500, 500);
    for (const Case& c : cases) {
        script.Queue(InputEvent::PointerDown(start));
        world.Step(kStep);
        EXPECT_TRUE(detector.IsDragging);
        // A drag of (130, 50) is about 139 long and wider than high, so it is a swipe to the
        // right. One of exactly 100 does not pass the threshold.
        script.Queue(InputEvent::PointerMove(start + c.drag));
        world.Step(kStep);
        EXPECT_EQ(detector.SwipeType, c.expected) << c.drag.x << "," << c.drag.y;
        EXPECT_EQ(detector.IsDragging, c.expected == SwipeType::None);
        // Doubles the drag within the same press. The undecided (100, 0) grows to (200, 0) and
        // becomes a swipe to the right; the others have already used up their press.
        script.Queue(InputEvent::PointerMove(start + c.drag * 2.0f));
        world.Step(kStep);
        EXPECT_EQ(detector.SwipeType, c.expected == SwipeType::None ? SwipeType::Right : SwipeType::None)
            << "one swipe per press, and only for the frame it is seen";
        // Releasing clears the start position, so the next case begins with a fresh press.
        script.Queue(InputEvent::PointerUp(start));
        world.Step(kStep);
        EXPECT_FALSE(detector.IsDragging);
        EXPECT_EQ(detector.StartTouchPosition, glm::vec2(0.0f));
    }
}

} // namespace
