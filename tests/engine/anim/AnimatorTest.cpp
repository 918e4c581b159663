/*
 * Drives an Animator through small state machines and checks which state it is in, how far that
 * state has played, which events it raised and what it logged. The fixture tests share one object
 * that carries an animator and a probe: they set a definition, advance the world in fixed steps
 * and read the animator back. Events travel from a clip through the animator to handlers that
 * components registered by function name. The last test builds its animators from JSON content
 * instead and checks the reader's defaults and errors.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AnimationEvent;
using engine::Animator;
using engine::LogLevel;

// Records the events it receives; a "Jump" event makes the animator play "Fall".
class EventProbe : public engine::Component {
public:
    std::vector<std::string> received;
    void OnStep(const AnimationEvent& event) {
        // Recorded before Play runs, so a "Jump" is in the list even though its handler then
        // changes the state while events are being delivered.
        received.push_back(event.stringParameter + "@" + std::to_string(event.time));
        if (event.stringParameter == "Jump") {
            GetComponent<Animator>()->Play("Fall");
        }
    }
    void OnOther(const AnimationEvent& event) { received.push_back("other:" + event.stringParameter); }
};
ENGINE_REGISTER_ANIMATION_EVENT(EventProbe, OnStep);
ENGINE_REGISTER_ANIMATION_EVENT(EventProbe, OnOther);

// Has a handler with the same function name as EventProbe's, which shows whether one event reaches
// more than one component of the object.
class SecondProbe : public engine::Component {
public:
    int calls = 0;
    void OnStep(const AnimationEvent&) { ++calls; }
};
ENGINE_REGISTER_ANIMATION_EVENT(SecondProbe, OnStep);

// Seconds per frame. Expected times are simple multiples of the frame count, but 0.1 has no exact
// binary form, so sums of it are compared with a tolerance.
constexpr float kCoarseStep = 0.1f;

engine::AnimatorState State(std::string name, float length, bool loop,
                            std::vector<AnimationEvent> events = {}) {
    engine::AnimatorState state;
    // Copied here and moved only on the next line, because the same string names both the state
    // and its clip.
    state.name = name;
    state.clip = {std::move(name), length, loop, std::move(events)};
    return state;
}

AnimationEvent Event(float time, std::string function, std::string parameter) {
    AnimationEvent event;
    event.time = time;
    event.functionName = std::move(function);
    event.stringParameter = std::move(parameter);
    return event;
}

// Members are initialized in the order they are declared, and that order is needed: the object
// comes from the world and both components are added to the object.
class AnimatorTest : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Model");
    Animator& animator = object.AddComponent<Animator>();
    EventProbe& probe = object.AddComponent<EventProbe>();

    void Frames(int count) { world.Run(count, kCoarseStep); }
};

TEST_F(AnimatorTest, BooleanParametersMoveBetweenStatesByTheFirstTransitionThatHolds) {
    // A transition row reads: from, to, conditions, whether it waits for an exit time, that exit
    // time in clip lengths, and the fade in seconds. The empty "from" in the last row makes it
    // apply in any state.
    animator.SetDefinition({State("Idle", 1.0f, true), State("Run", 0.5f, true), State("Fail", 1.0f, false)},
                           {{"Run", false}, {"Fail", false}},
                           {{"Idle", "Run", {{"Run", true}}, false, 1.0f, 0.0f},
                            {"Run", "Idle", {{"Run", false}}, false, 1.0f, 0.0f},
                            {"", "Fail", {{"Fail", true}}, false, 1.0f, 0.0f}});
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "the first state is the default";
    Frames(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_NEAR(animator.StateTime(), 0.3f, 1e-5f);

    animator.SetBool("Run", true);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    // The frame that takes the transition leaves the time at 0, so the seven frames after it put
    // Run at 0.7 s.
    EXPECT_EQ(animator.StateTime(), 0.0f) << "a transition starts the state from the beginning";
    Frames(7);
    // 0.7 s of a 0.5 s clip is 1.4 clip lengths, while the clip time wraps to 0.7 - 0.5 = 0.2 s.
    EXPECT_NEAR(animator.NormalizedTime(), 1.4f, 1e-4f) << "loops are counted";
    EXPECT_NEAR(animator.ClipTime(), 0.2f, 1e-4f);

    animator.SetBool("Fail", true);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Fail") << "from any state";
    // "Fail" stays true for these 3 s, so the condition still holds while the animator is already
    // in the target state.
    Frames(30);
    EXPECT_EQ(animator.CurrentStateName(), "Fail") << "an any-state transition never re-enters its own state";
    EXPECT_FLOAT_EQ(animator.ClipTime(), 1.0f) << "a clip that does not loop holds its last time";
    // Run and Fail were entered once each; starting in the default state is not counted.
    EXPECT_EQ(animator.StateEntries(), 2);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipAndPlayRestartsWithAFade) {
    // Dance goes to Idle without conditions, on exit time alone: after one clip length, 0.5 s,
    // with a fade of 0.2 s.
    animator.SetDefinition({State("Idle", 1.0f, true), State("Dance", 0.5f, false)}, {},
                           {{"Dance", "Idle", {}, true, 1.0f, 0.2f}}, "Idle");
    animator.SetCrossFadeTime(0.3f);
    animator.Play("Dance");
    // Play switches at once, without waiting for a frame: Idle is already the state faded from,
    // and the weight starts at 0. It grows with time, so 0.2 s of the 0.3 s fade gives 2/3.
    EXPECT_EQ(animator.FadingFrom()->name, "Idle");
    EXPECT_EQ(animator.FadeWeight(), 0.0f);
    Frames(2);
    EXPECT_NEAR(animator.FadeWeight(), 2.0f / 3.0f, 1e-4f);
    Frames(2);
    // At 0.4 s the 0.3 s fade is over, and FadingFrom is null when nothing is fading. It has to be
    // checked before it is dereferenced.
    EXPECT_EQ(animator.FadingFrom(), nullptr);
    EXPECT_EQ(animator.CurrentStateName(), "Dance") << "0.4 of 0.5 s played";
    // The fifth frame brings Dance to 0.5 s, and the exit is taken within that same frame.
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "left once one clip length had played";
    EXPECT_EQ(animator.FadingFrom()->name, "Dance") << "with the transition's own fade";

    animator.Play("Idle", 0.5f);
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.5f) << "Play enters again, at the given point";
    // Dance by Play, Idle by the transition, and Idle again by Play although it was already the
    // current state.
    EXPECT_EQ(animator.StateEntries(), 3);
}

TEST_F(AnimatorTest, EventsReachEveryReceiverAtTheirTimesOnEachLoop) {
    SecondProbe& second = object.AddComponent<SecondProbe>();
    // The later event is listed first, while the expected calls come in order of time.
    animator.SetDefinition(
        {State("Run", 0.4f, true, {Event(0.25f, "OnStep", "R"), Event(0.0f, "OnStep", "L")})}, {}, {});
    Frames(9);
    // 0.9 s: entry (0), 0.25, 0.4, 0.65, 0.8
    EXPECT_EQ(probe.received, (std::vector<std::string>{"L@0.000000", "R@0.250000", "L@0.000000",
                                                        "R@0.250000", "L@0.000000"}));
    EXPECT_EQ(second.calls, 5) << "every component with a handler of that name";
    // Counts events, not deliveries: five were raised, though each went to two components.
    EXPECT_EQ(animator.EventsRaised(), 5);
    ASSERT_EQ(animator.RecentEventCount(), 5);
    EXPECT_EQ(animator.RecentEvent(1).stringParameter, "R");
    EXPECT_EQ(animator.RecentEventState(1), "Run");
}

TEST_F(AnimatorTest, AHandlerThatChangesStateEndsTheOldStatesEvents) {
    // Both Hop events are due at 0.1 s, in the same frame. Handling the first one plays Fall, so
    // "late" must be dropped, and Fall's own event at time 0 is delivered in the next frame.
    animator.SetDefinition(
        {State("Hop", 1.0f, false, {Event(0.1f, "OnStep", "Jump"), Event(0.1f, "OnOther", "late")}),
         State("Fall", 1.0f, false, {Event(0.0f, "OnOther", "landed")})},
        {}, {});
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Fall");
    EXPECT_EQ(probe.received, (std::vector<std::string>{"Jump@0.100000"}));
    Frames(1);
    EXPECT_EQ(probe.received.back(), "other:landed");
}

TEST_F(AnimatorTest, MistakesAreReportedOnceAndChangeNothing) {
    // Opened before SetDefinition, because three of the four errors are logged during that call.
    engine::LogCapture log;
    // The default state, the target "Gone" and the parameter "Jump" are found wrong at once. The
    // event's missing handler shows only when the event is raised.
    animator.SetDefinition(
        {State("Idle", 1.0f, true, {Event(0.5f, "OnNobody", "")})}, {{"Run", false}},
        {{"Idle", "Gone", {}, false, 1.0f, 0.0f}, {"Idle", "Idle", {{"Jump", true}}, false, 1.0f, 0.0f}},
        "Missing");
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[Animator] - Model: the default state \"Missing\" is not one of its states."));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[Animator] - Model: a transition leads to the unknown state \"Gone\"."));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[Animator] - Model: a transition tests the unknown parameter \"Jump\"."));
    animator.Play("Swim");
    animator.SetBool("Swim", true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Animator] - Model: there is no state \"Swim\"."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Animator] - Model: there is no parameter \"Swim\"."));
    // An unknown parameter reads as false, even after an attempt to set it to true.
    EXPECT_FALSE(animator.GetBool("Swim"));
    Frames(30);
    // Neither faulty transition was taken, not even the one to "Gone", which has no condition to
    // hold it back.
    EXPECT_EQ(animator.StateEntries(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 4) << "the unhandled event once, though it was raised three times";
    // 3 s of a looping 1 s clip pass the event at 0.5, 1.5 and 2.5 s.
    EXPECT_EQ(animator.EventsRaised(), 3);
}

TEST_F(AnimatorTest, OnlyALiveAnimatorAdvances) {
    animator.SetDefinition({State("Idle", 1.0f, true)}, {}, {});
    animator.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(animator.StateTime(), 0.0f);
    EXPECT_EQ(world.GetSystem<engine::AnimatorSystem>().Count(), 0);
    animator.SetEnabled(true);
    Frames(3);
    // Time missed while disabled is not made up: the count goes on from 0 with the three frames
    // after enabling.
    EXPECT_NEAR(animator.StateTime(), 0.3f, 1e-5f);
}

TEST(AnimatorContentTest, ContentDefinesStatesParametersAndTransitions) {
    topple::test::TempFolder folder;
    // Short and long forms are mixed: a parameter as a bare name or with a default, a state with
    // or without a clip name, and a condition without a value, which is met when the parameter is
    // true.
    folder.Write("resources/Avatar.json",
                 R"({"name": "Avatar", "components": [{"type": "Animator", "fields": {
        "States": [{"name": "Idle", "length": 1.2},
                   {"name": "Run", "clip": "RunCycle", "length": 0.6, "speed": 2,
                    "events": [{"time": 0.3, "function": "OnStep", "string": "Loop", "int": 2}]}],
        "Parameters": ["Run", {"name": "Fast", "default": true}],
        "Transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run"}], "duration": 0.1}],
        "DefaultState": "Idle", "CrossFadeTime": 0.15}}]})");
    // Four animators with one mistake each. The second state gives no length, so its event at 2 s
    // is past the default one.
    folder.Write("resources/Broken.json",
                 R"({"name": "Broken", "components": [{"type": "Animator", "fields": {
        "States": [{"name": "Idle", "length": 0}]}}, {"type": "Animator", "fields": {
        "States": [{"name": "Idle", "events": [{"time": 2, "function": "OnStep"}]}]}}, {"type": "Animator", "fields": {
        "Transitions": [{"to": "Idle", "exitTime": -1}]}}, {"type": "Animator", "fields": {
        "Parameters": [{"name": "Run", "value": true}]}}]})");
    engine::WorldSettings settings;
    settings.contentDir = folder.Path();
    engine::World world(settings);
    engine::LogCapture log;
    // Load gives a template; the clone is the live object that Step advances.
    engine::GameObject& avatar = world.Clone(*world.Resources().Load("Avatar"));
    auto& animator = *avatar.GetComponent<Animator>();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.GetBool("Fast"));
    ASSERT_EQ(animator.States().size(), 2u);
    EXPECT_EQ(animator.States()[1].clip.name, "RunCycle");
    EXPECT_EQ(animator.States()[0].clip.name, "Idle") << "the clip is named after its state by default";
    EXPECT_EQ(animator.States()[1].clip.events[0].intParameter, 2);
    EXPECT_TRUE(animator.States()[0].clip.loop);
    animator.SetBool("Run", true);
    world.Step(0.1f);
    // One step of 0.1 s is enough, although Idle lasts 1.2 s: without an exit time the transition
    // does not wait for the clip.
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(animator.Transitions()[0].duration, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    world.Resources().Load("Broken");
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    const char* expected[] = {"\"length\" must be above 0", "its time is past the clip's length",
                              "\"exitTime\" must be a number of at least 0", "unknown key \"value\""};
    // Asserted before the loop, which indexes the errors and expects them in the order of the
    // components in the file.
    ASSERT_EQ(errors.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
    }
}

} // namespace
