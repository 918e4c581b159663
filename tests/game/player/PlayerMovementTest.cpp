/*
 * Plays pointer input through a game world to fix how the avatar moves under two controls: free
 * roaming, where a drag sets the heading as seen by the camera, and swiping, where it slides the
 * avatar sideways while it runs on along z. A shared fixture builds the manager, camera, floor and
 * avatar; each derived one adds its mover and wires it to the body and the animation. The
 * manager's start and reset buttons take the game in and out of play, so tests press start before
 * they expect movement.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/tween/Tweens.h"
#include "game/player/MainCamera.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSwipeController.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::InputEvent;
using GS = MainGameManager::GAME_STATE;

// Steps of 0.1 s turn the whole remaining angle in one frame.
constexpr float kCoarse = 0.1f;

// The members depend on their order: the world comes from game, and the components need the avatar
// made before them. Derived fixtures add their mover last, after the parts it refers to.
class MovementTest : public ::testing::Test {
protected:
    MovementTest() {
        camera.AddComponent<MainCamera>();
        camera.GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
        auto& floor = world.CreateGameObject("Floor").AddComponent<engine::BoxCollider>();
        floor.SetSize({100.0f, 1.0f, 100.0f});
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        avatar.GetTransform().SetPosition({0.0f, 1.1f, 0.0f});
        animator.SetDefinition({State("Idle"), State("Run"), State("Fail")}, {}, {});
        animation.m_animation = animator;
    }
    static engine::AnimatorState State(const std::string& name) {
        engine::AnimatorState state;
        state.name = name;
        state.clip.name = name;
        return state;
    }
    glm::vec3 Position() const { return avatar.GetTransform().Position(); }
    float Heading() const { return avatar.GetTransform().EulerAngles().y; }

    topple::test::GameWorld game;
    engine::World& world = game.World();
    MainGameManager& manager = game.AddManager();
    engine::GameObject& camera = world.CreateGameObject("Main Camera");
    engine::GameObject& avatar = world.CreateGameObject("Player");
    engine::CharacterController& body = avatar.AddComponent<engine::CharacterController>();
    engine::Animator& animator = avatar.AddComponent<engine::Animator>();
    PlayerAnimationController& animation = avatar.AddComponent<PlayerAnimationController>();
};

class FreeRoamTest : public MovementTest {
protected:
    FreeRoamTest() {
        mover.m_characterController = body;
        mover.m_playerAnimationController = animation;
    }
    PlayerController& mover = avatar.AddComponent<PlayerController>();
};

TEST_F(FreeRoamTest, TheDragTurnsTheAvatarAsSeenThroughTheCameraAndRunsItAtFullSpeed) {
    manager.OnStartButtonClick();
    struct Case {
        glm::vec2 to;
        float pitch;
        float heading;
    };
    const Case cases[] = {
        {{500, 600}, 30.0f, 0.0f},  // screen-up: the camera's ground forward
        {{600, 500}, 30.0f, 90.0f}, // screen-right
        {{500, 600}, 80.0f, 0.0f},  // any downward pitch gives the same ground directions
        {{501, 500}, 30.0f, 90.0f}, // inside the dead zone: signed zeros aim at +x
        {{499, 500}, 30.0f, 270.0f},
    };
    for (const Case& c : cases) {
        camera.GetTransform().SetEulerAngles({c.pitch, 0.0f, 0.0f});
        avatar.GetTransform().SetPosition({0.0f, 1.1f, 0.0f});
        // A yaw of 45 matches none of the expected headings, so each case has to turn the avatar.
        avatar.GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
        game.Frame({InputEvent::PointerDown({500, 500})}, kCoarse);
        const glm::vec3 start = Position();
        EXPECT_NEAR(start.x, 0.0f, 1e-5f) << "no drag on the frame it went down";
        EXPECT_NEAR(start.z, 0.0f, 1e-5f);
        game.Frame({InputEvent::PointerMove(c.to)}, kCoarse);
        EXPECT_NEAR(Heading(), c.heading, 1e-3f) << c.to.x << "," << c.to.y << " pitch " << c.pitch;
        const glm::vec3 step = Position() - start;
        // Gravity moves the avatar along y as well, so only the ground part is measured: 6 units a
        // second for 0.1 s is 0.6.
        EXPECT_NEAR(glm::length(glm::vec2(step.x, step.z)), 0.6f, 1e-3f);
        game.Frame({InputEvent::PointerUp(c.to)}, kCoarse);
    }
}

TEST_F(FreeRoamTest, TheAnchorFollowsAFarFingerAndAFlatCameraSteersOnlyAlongItsRight) {
    manager.OnStartButtonClick();
    game.Frame({InputEvent::PointerDown({100, 100})}, kCoarse);
    game.Frame({InputEvent::PointerMove({600, 100})}, kCoarse);
    EXPECT_NEAR(mover.m_initMousePos.x, 600.0f - 28.08f, 1e-3f) << "72 dpi: 0.39 inch";
    // The anchor now stands at 571.92. A finger at 560 is left of it, though still far right of
    // where it was pressed, so the heading flips to 270.
    game.Frame({InputEvent::PointerMove({560, 100})}, kCoarse);
    EXPECT_NEAR(Heading(), 270.0f, 1e-3f) << "back toward the anchor reverses the target at once";
    game.Frame({InputEvent::PointerUp({560, 100})}, kCoarse);

    camera.GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    game.Frame({InputEvent::PointerDown({500, 500})}, kCoarse);
    game.Frame({InputEvent::PointerMove({500, 700})}, kCoarse);
    EXPECT_NEAR(Heading(), 90.0f, 1e-3f) << "a level camera's up flattens to nothing";
}

TEST_F(FreeRoamTest, OnlyPlayReadsTheFingerAndGravityKeepsGrowing) {
    game.Frame({InputEvent::PointerDown({300, 300})});
    game.Frame({InputEvent::PointerMove({300, 900})});
    EXPECT_EQ(mover.m_initMousePos, glm::vec2(0.0f)) << "a press outside play is not recorded";
    EXPECT_NEAR(Position().z, 0.0f, 1e-5f);
    EXPECT_EQ(mover.m_velocity.y, 0.0f);
    EXPECT_EQ(animator.StateEntries(), 1) << "only the forced Idle of the first frame";

    manager.OnStartButtonClick();
    game.Frame({InputEvent::PointerMove({310, 900})}, kCoarse);
    // From (0, 0) the finger at (310, 900) gives 90 - 71 = 19 degrees; measured from the press at
    // (300, 300) it would be about 1.
    EXPECT_NEAR(Heading(), 90.0f - std::atan2(900.0f, 310.0f) * 57.29578f, 1e-3f)
        << "the held finger is measured from the old anchor, (0, 0)";
    game.Frame({InputEvent::PointerUp({310, 900})});
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    game.Frame({InputEvent::PointerDown({300, 300})});
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    game.Frame({InputEvent::PointerUp({300, 300})});

    mover.m_velocity = glm::vec3(0.0f);
    // Ten seconds at -9.8 a second add up to -98, because landing does not clear the fall speed.
    game.Seconds(10.0f);
    EXPECT_NEAR(mover.m_velocity.y, -98.0f, 0.01f);
    EXPECT_NEAR(Position().y, 1.1f, 0.1f) << "the floor holds the avatar";

    const glm::vec3 frozen = mover.m_velocity;
    manager.OnResetButtonClick();
    game.Seconds(1.0f);
    EXPECT_EQ(mover.m_velocity, frozen) << "not reset outside play, only frozen";
}

class SwipeTest : public MovementTest {
protected:
    SwipeTest() {
        mover.m_characterController = body;
        mover.m_playerAnimationController = animation;
        mover.m_xLimit = {-2.0f, 2.0f};
        mover.m_camTarget = target.GetTransform();
        mover.m_modelRoot = model.GetTransform();
        target.GetTransform().SetPosition({0.0f, 5.0f, -8.0f});
    }
    // Measured as a difference from zero, so that a hair to the left of straight reads near 0 and
    // not near 360.
    float ModelYaw() const {
        return engine::math::DeltaAngle(0.0f, model.GetTransform().LocalEulerAngles().y);
    }

    engine::GameObject& model = world.CreateGameObject("Model", &avatar.GetTransform());
    engine::GameObject& target = world.CreateGameObject("CamTarget");
    PlayerSwipeController& mover = avatar.AddComponent<PlayerSwipeController>();
};

TEST_F(SwipeTest, ADragSlidesWithinTheLaneAndTheModelTurnsTowardTheSlide) {
    game.Frame({InputEvent::PointerDown({500, 800})});
    EXPECT_EQ(mover.m_lastMousePos, glm::vec3(500, 800, 0)) << "a press counts in every state";
    manager.OnStartButtonClick();
    const float z = Position().z;
    // Each pixel is worth 0.3 units a second, so 20 pixels over 1/60 s slide 20 * 0.3 / 60 = 0.1.
    // The run forward covers 6 / 60 = 0.1 in the same frame.
    game.Frame({InputEvent::PointerMove({520, 800})});
    EXPECT_NEAR(Position().x, 0.1f, 1e-4f) << "20 pixels at 60 frames a second";
    EXPECT_NEAR(Position().z - z, 0.1f, 1e-4f);
    game.Frame({InputEvent::PointerMove({530, 800})});
    // m_lastDeltaX has the opposite sign to the slide. It keeps the 0.1 of the frame that began
    // the turn; this frame's 10 pixels would have made it 0.05.
    EXPECT_NEAR(mover.m_lastDeltaX, -0.1f, 1e-4f) << "the same side starts no new turn";
    EXPECT_EQ(engine::Tweens::PlayingCount(model.GetTransform()), 1);
    game.Seconds(0.15f);
    EXPECT_EQ(engine::Tweens::PlayingCount(model.GetTransform()), 1) << "held still: straightening";
    EXPECT_EQ(mover.m_lastDeltaX, 0.0f);

    // From x 0.15, 550 pixels would add 2.75, but the lane stops the avatar at 2. The single
    // pixels back and forth then change the direction of the slide twice before the finger rests.
    game.Frame({InputEvent::PointerMove({1080, 800})});
    game.Frame({InputEvent::PointerMove({1079, 800})});
    game.Frame({InputEvent::PointerMove({1080, 800})});
    game.Seconds(0.3f);
    EXPECT_NEAR(ModelYaw(), 0.0f, 1e-3f);
    game.Frame({InputEvent::PointerUp({1080, 800})});
    game.Frame({InputEvent::PointerDown({0, 800})});
    // Each move of 30 pixels asks for 0.15 more to the right while the avatar is already at 2, so
    // x does not change and the model has nothing to turn toward.
    for (int i = 0; i < 30; ++i) {
        game.Frame({InputEvent::PointerMove({30.0f * static_cast<float>(i + 1), 800})});
    }
    EXPECT_FLOAT_EQ(Position().x, 2.0f) << "held at the lane's edge";
    EXPECT_NEAR(ModelYaw(), 0.0f, 1e-3f) << "straight again once x stops changing";
}

TEST_F(SwipeTest, AHeldFingerRunsStraightAndReleasingStraightensOnce) {
    manager.OnStartButtonClick();
    game.Frame({InputEvent::PointerDown({500, 800})});
    game.Frame({InputEvent::PointerMove({400, 800})});
    game.Seconds(0.5f);
    EXPECT_NEAR(ModelYaw(), 0.0f, 1e-3f);
    // Two pixels a frame keep x changing by 0.01, so the model is not straightened while it turns
    // its full 25 degrees within the 20 frames.
    for (int i = 1; i <= 20; ++i) {
        game.Frame({InputEvent::PointerMove({400.0f + 2.0f * static_cast<float>(i), 800})});
    }
    EXPECT_NEAR(ModelYaw(), 25.0f, 1e-3f) << "toward greater x";
    game.Frame({InputEvent::PointerUp({440, 800})});
    EXPECT_EQ(engine::Tweens::PlayingCount(model.GetTransform()), 1);
    game.Seconds(0.5f);
    game.Frame({InputEvent::PointerDown({450, 800})});
    game.Frame({InputEvent::PointerUp({450, 800})});
    EXPECT_EQ(engine::Tweens::PlayingCount(model.GetTransform()), 0) << "already straight";
    EXPECT_EQ(animator.CurrentStateName(), "Run");

    const float x = Position().x;
    const float z = Position().z;
    game.Frame({InputEvent::PointerDown({450, 800})});
    game.Seconds(1.0f);
    EXPECT_FLOAT_EQ(Position().x, x);
    // The run takes in the frame of the press as well as the second after it, hence 6.0 + 0.1.
    EXPECT_NEAR(Position().z - z, 6.0f + 0.1f, 1e-3f);
    EXPECT_NEAR(target.GetTransform().Position().z, Position().z, 1e-5f);
    // The avatar is at about x -0.3 by now, so a target still at x 0 shows that the sideways slide
    // is not followed.
    EXPECT_EQ(target.GetTransform().Position().x, 0.0f);
}

// The game is not started here: the target still takes its z from the avatar, going from -8 to 12,
// and keeps its own x and y.
TEST_F(SwipeTest, TheCameraTargetFollowsInEveryState) {
    avatar.GetTransform().SetPosition({0.0f, 1.1f, 12.0f});
    game.Frame();
    EXPECT_EQ(target.GetTransform().Position(), glm::vec3(0.0f, 5.0f, 12.0f));
    EXPECT_EQ(animator.StateEntries(), 0) << "its unforced first Idle plays nothing";
}

} // namespace
