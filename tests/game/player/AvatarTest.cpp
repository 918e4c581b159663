/*
 * Checks how the player, its two movement components and the animation controller drive one
 * animator. The fixture wires them together on an avatar with a separate model, and the tests make
 * requests and read the animator's state name and its count of entered states. Win and defeat go
 * from Player through the chosen movement component to the animation controller. The last test
 * checks the receiver on the model against the events a clip raises.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/player/AnimationEventReceiver.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSwipeController.h"

#include <gtest/gtest.h>

namespace {

using State = PlayerAnimationState;

// The state and its clip share one name, so tests can compare CurrentStateName with the name
// passed here.
engine::AnimatorState Clip(const std::string& name, std::vector<engine::AnimationEvent> events = {}) {
    engine::AnimatorState state;
    state.name = name;
    state.clip = {name, 1.0f, true, std::move(events)};
    return state;
}

// The avatar as the scenes build it: both movers on the root, the animator on the model.
class AvatarTest : public ::testing::Test {
protected:
    // The members below are built before this body runs, so it can link them to each other. The
    // "Run" in the second argument is a bool parameter, separate from the state of the same name.
    AvatarTest() {
        std::vector<engine::AnimatorState> states;
        for (const char* name : {"Idle", "Run", "RunFast", "RunSlow", "Dance_1", "Dance_2", "Fail"}) {
            states.push_back(Clip(name));
        }
        animator.SetDefinition(std::move(states), {{"Run", false}}, {});
        animation.m_animation = animator;
        joystick.m_playerAnimationController = animation;
        swipe.m_playerAnimationController = animation;
        player.m_playerController = joystick;
        player.m_playerSwipeController = swipe;
        player.m_deathFx = deathFx;
        deathFx.SetActive(false);
    }

    // Comes first because the objects and components below are references into this world, and
    // avatar precedes the children that take its transform as parent.
    engine::World world;
    engine::GameObject& avatar = world.CreateGameObject("Player");
    engine::GameObject& model = world.CreateGameObject("Model", &avatar.GetTransform());
    engine::GameObject& deathFx = world.CreateGameObject("DeathFx", &avatar.GetTransform());
    engine::Animator& animator = model.AddComponent<engine::Animator>();
    PlayerAnimationController& animation = avatar.AddComponent<PlayerAnimationController>();
    PlayerController& joystick = avatar.AddComponent<PlayerController>();
    PlayerSwipeController& swipe = avatar.AddComponent<PlayerSwipeController>();
    Player& player = avatar.AddComponent<Player>();
};

TEST_F(AvatarTest, RepeatedRequestsPlayOnceUnlessForced) {
    struct Step {
        State state;
        bool force;
        long long entries; // states the animator has entered so far
    };
    // The count is a running total. The second unforced Run leaves it at 2, since Run is already
    // remembered, while the forced one enters the state again and makes it 3.
    const Step steps[] = {
        {State::Idle, false, 0}, // remembered as Idle from the start: nothing plays
        {State::Idle, true, 1},  {State::Run, false, 2},  {State::Run, false, 2},
        {State::Run, true, 3},   {State::Fail, false, 4},
    };
    for (const Step& step : steps) {
        animation.PlayAnim(step.state, step.force);
        EXPECT_EQ(animator.StateEntries(), step.entries) << PlayerAnimationStateName(step.state);
        EXPECT_EQ(animation.m_animationState, step.state);
    }
    EXPECT_EQ(animator.CurrentStateName(), "Fail");

    // Sets the animator's bool but leaves the remembered state at Fail.
    animation.TransferAnim(State::Run);
    EXPECT_TRUE(animator.GetBool("Run"));
    EXPECT_EQ(animation.m_animationState, State::Fail) << "a transfer is not a request";
    // A value outside the enum is named by its number.
    EXPECT_EQ(PlayerAnimationStateName(static_cast<State>(9)), "9");
}

TEST_F(AvatarTest, OneMovementComponentIsLiveAndWinAndDefeatAnimateThroughIt) {
    player.SetControllerType(Player::ControllerType::JoyStick);
    // Choosing a second scheme has to switch the first one's component off, not just switch its
    // own on.
    player.SetControllerType(Player::ControllerType::Swipe);
    EXPECT_TRUE(swipe.Enabled());
    EXPECT_FALSE(joystick.Enabled());
    player.OnWin();
    EXPECT_EQ(animator.CurrentStateName(), "Dance_1");

    // 7 matches neither scheme, so both components go off.
    player.SetControllerType(static_cast<Player::ControllerType>(7));
    EXPECT_FALSE(swipe.Enabled());
    EXPECT_FALSE(joystick.Enabled());
    // Puts the animator in a known state, so a dance or a fail played by mistake would change the
    // name checked below.
    animation.PlayAnim(State::Run, false);
    player.OnWin();
    EXPECT_EQ(animator.CurrentStateName(), "Run") << "no scheme, no animation";
    player.OnTriggerObstacle();
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_TRUE(deathFx.ActiveSelf()) << "the death effect shows all the same";

    player.SetControllerType(Player::ControllerType::JoyStick);
    // The effect is optional: with none set, the defeat still plays its animation and the old
    // effect object stays hidden.
    player.m_deathFx = nullptr;
    deathFx.SetActive(false);
    player.OnTriggerObstacle();
    EXPECT_EQ(animator.CurrentStateName(), "Fail");
    EXPECT_FALSE(deathFx.ActiveSelf());
}

TEST_F(AvatarTest, TheReceiverTakesEveryEventTheClipsRaise) {
    model.AddComponent<AnimationEventReceiver>();
    // One event carries the loop key and the other an empty string, so the receiver is tried with
    // both.
    engine::AnimationEvent loop{0.1f, "OnAnimationStart", AnimationEventReceiver::LOOP_EVENT_KEY};
    engine::AnimationEvent empty{0.2f, "OnAnimationEnd", ""};
    // Replaces the fixture's seven states with a single Idle that has the two events.
    animator.SetDefinition({Clip("Idle", {loop, empty})}, {}, {});
    engine::LogCapture log;
    // Sixty frames cover one second, which passes both event times, 0.1 and 0.2.
    world.Run(60, 1.0f / 60.0f);
    EXPECT_EQ(animator.EventsRaised(), 2);
    EXPECT_EQ(log.Lines().size(), 0u) << "both are handled";
}

} // namespace
