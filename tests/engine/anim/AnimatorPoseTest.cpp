/*
 * Tests how the animator poses joints from clip files, in two settings. PoseTest builds a
 * three-joint model by hand and writes small clips to a temporary folder, so that expected angles
 * and heights can be worked out on paper. AvatarClips rebuilds the avatar from the game's scene
 * file and plays the real clips. Both read the result back from the joints' transforms, and a log
 * capture shows which problems were reported and how often.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/PoseClip.h"
#include "engine/core/AssetCache.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::Animator;
using engine::AssetRef;
using engine::LogLevel;
using engine::PoseClip;
using engine::Transform;

engine::AnimatorState PoseState(std::string name, float length, bool loop) {
    engine::AnimatorState state;
    // Copied here and moved only in the next line; the state and its clip share the name.
    state.name = name;
    state.clip = {std::move(name), length, loop, {}};
    return state;
}

// Degrees a rotation about x turns, from its rest rotation.
float PitchFrom(const glm::quat& rest, const glm::quat& posed) {
    // Removing the rest rotation leaves the key's own turn. For a turn by a about x, q.x is
    // sin(a/2) and q.w is cos(a/2), so twice their atan2 is a: at 90 degrees both are 0.707, which
    // gives 2 * 45.
    const glm::quat q = glm::inverse(rest) * posed;
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

// Model, with Model/Body (rest: one up) and Model/Body/Arm (rest: turned 30 degrees about y).
class PoseTest : public ::testing::Test {
protected:
    // The order of these members matters: the world is built from the folder's path, and each
    // object from the one before it.
    topple::test::TempFolder folder;
    engine::World world{engine::WorldSettings{.contentDir = folder.Path()}};
    engine::GameObject& model = world.CreateGameObject("Model");
    Transform& body = world.CreateGameObject("Body", &model.GetTransform()).GetTransform();
    Transform& arm = world.CreateGameObject("Arm", &body).GetTransform();
    Animator& animator = model.AddComponent<Animator>();
    // Not the identity, so a pose that ignored the rest rotation, or applied it in the wrong
    // order, would be noticed.
    const glm::quat armRest = engine::math::AngleAxis(30.0f, {0, 1, 0});

    void SetUp() override {
        body.SetLocalPosition({0, 1, 0});
        arm.SetLocalRotation(armRest);
    }
    // Writes the clip file and loads it by its path below "animations", without the extension.
    AssetRef<PoseClip> Clip(const std::string& name, const std::string& text) {
        folder.Write("animations/T/" + name + ".json", text);
        return world.Assets().Load<PoseClip>("T/" + name);
    }
    float ArmPitch() const { return PitchFrom(armRest, arm.LocalRotation()); }
};

TEST_F(PoseTest, ClipsAreSampledAtTheStateTimeLoopedOrHeld) {
    // Hold's clip is twice its state's length, so it plays stretched to the state.
    animator.SetClips(
        {Clip("Swing", R"({"length": 1, "joints": {
            "Body/Arm": {"rotation": [[0, 0, 0, 0], [0.5, 90, 0, 0], [1, 0, 0, 0]]},
            "Body": {"position": [[0, 0, 0, 0], [0.5, 0, 1, 0], [1, 0, 0, 0]]}}})"),
         Clip("Hold",
              R"({"length": 2, "joints": {"Body/Arm": {"rotation": [[0.5, 0, 0, 0], [2, 60, 0, 0]]}}})")});
    // Still has no clip of that name, so its row expects the rest pose: no pitch and height 1.
    animator.SetDefinition(
        {PoseState("Swing", 1.0f, true), PoseState("Hold", 1.0f, false), PoseState("Still", 1.0f, true)}, {},
        {});
    struct Case {
        const char* state;
        float seconds;
        float armPitch;
        float bodyHeight;
    };
    // Swing at 0.25 lies halfway to the key at 0.5: 45 degrees and 1 + 0.5 in height; 1.25 and 3.5
    // wrap to 0.25 and 0.5. Hold runs at double speed: 0.1 becomes 0.2, before its first key;
    // 0.625 becomes 1.25, halfway from 0.5 to 2, so 30 degrees; 5 stays at the end.
    const Case cases[] = {
        {"Swing", 0.0f, 0.0f, 1.0f},   {"Swing", 0.25f, 45.0f, 1.5f}, {"Swing", 0.5f, 90.0f, 2.0f},
        {"Swing", 1.25f, 45.0f, 1.5f}, {"Swing", 3.5f, 90.0f, 2.0f},  {"Hold", 0.1f, 0.0f, 1.0f},
        {"Hold", 0.625f, 30.0f, 1.0f}, {"Hold", 5.0f, 60.0f, 1.0f},   {"Still", 0.3f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.seconds));
        // Play restarts a state that is already playing. If time added up over the rows, the third
        // one would stand at 0.75 and show 45 degrees, not 90.
        animator.Play(c.state);
        animator.Advance(c.seconds);
        EXPECT_NEAR(ArmPitch(), c.armPitch, 0.05f);
        // PitchFrom looks at the x part alone; this compares the whole rotation, so a turn about
        // another axis would fail here.
        EXPECT_NEAR(engine::math::Angle(arm.LocalRotation(),
                                        armRest * engine::math::AngleAxis(c.armPitch, {1, 0, 0})),
                    0.0f, 0.1f)
            << "the key turns the joint after its rest rotation";
        EXPECT_NEAR(body.LocalPosition().y, c.bodyHeight, 1e-4f);
    }
    EXPECT_EQ(animator.PosedJointCount(), 2);
}

TEST_F(PoseTest, AFadeBlendsTheTwoStatesAndAnInterruptedFadeStartsFromTheBlend) {
    // With one key each, the clips hold still, so every change seen below comes from the fade.
    animator.SetClips({Clip("Down", R"({"length": 1, "joints": {"Body/Arm": {"rotation": [[0, 0, 0, 0]]},
                                                             "Body": {"position": [[0, 0, 0, 0]]}}})"),
                       Clip("Up", R"({"length": 1, "joints": {"Body/Arm": {"rotation": [[0, 90, 0, 0]]},
                                                           "Body": {"position": [[0, 0, 1, 0]]}}})")});
    animator.SetDefinition({PoseState("Down", 1.0f, true), PoseState("Up", 1.0f, true)}, {}, {});
    animator.SetCrossFadeTime(1.0f);
    // A step of zero seconds applies the pose without moving time on.
    animator.Advance(0.0f);
    EXPECT_NEAR(ArmPitch(), 0.0f, 0.05f);

    animator.Play("Up");
    animator.Advance(0.5f);
    EXPECT_NEAR(ArmPitch(), 45.0f, 0.05f) << "halfway through the fade";
    EXPECT_NEAR(body.LocalPosition().y, 1.5f, 1e-4f);

    // Back down before the fade ends: from the 45 degrees shown, not from the whole of Up.
    animator.Play("Down");
    // No time has passed in the new fade, so the arm must still be where the interrupted one left
    // it.
    animator.Advance(0.0f);
    EXPECT_NEAR(ArmPitch(), 45.0f, 0.05f);
    // Halfway from 45 to 0 is 22.5, and from 1.5 to 1 is 1.25. Starting from the whole of Up would
    // give 45 degrees here.
    animator.Advance(0.5f);
    EXPECT_NEAR(ArmPitch(), 22.5f, 0.05f);
    EXPECT_NEAR(body.LocalPosition().y, 1.25f, 1e-4f);
    // The fade has now run 1.1 of its 1 second, so only Down is left.
    animator.Advance(0.6f);
    EXPECT_NEAR(ArmPitch(), 0.0f, 0.05f);
    EXPECT_NEAR(body.LocalPosition().y, 1.0f, 1e-4f);
}

TEST_F(PoseTest, EachBadClipFileIsOneClearLineAndTheAvatarKeepsItsRestPose) {
    struct Case {
        const char* text; // null: no file
        const char* problem;
    };
    // Each problem is the text expected right after the file's path. The unfinished JSON is 25
    // characters long, so its end is reported as column 26. 3.5e38 and 1e39 are valid JSON numbers
    // but exceed a float's largest value, about 3.4e38.
    const Case cases[] = {
        {nullptr, ": not found"},
        {R"({"length": 1, "joints": {)", " at line 1, column 26: "},
        {R"([1, 2])", R"(: expected an object with "length" and "joints")"},
        {R"({"joints": {}})", R"(: "length": expected a number of seconds above 0)"},
        {R"({"length": 1, "joints": {}, "loop": true})", R"(: unknown key "loop")"},
        {R"({"length": 1, "joints": {"/Body": {"rotation": [[0, 1, 2, 3]]}}})",
         R"(: "/Body" is not a joint path like "Hips/Spine")"},
        {R"({"length": 1, "joints": {"Body": {"scale": [[0, 1, 1, 1]]}}})",
         R"(: "joints"."Body": "scale": unknown key)"},
        {R"({"length": 1, "joints": {"Body": {"rotation": [[0, 1, 2]]}}})",
         R"(: "joints"."Body": "rotation": key 0: expected [time, x, y, z] in numbers within a float's range)"},
        {R"({"length": 1, "joints": {"Body": {"position": [[0, 3.5e38, 0, 0]]}}})",
         R"(: "joints"."Body": "position": key 0: expected [time, x, y, z] in numbers within a float's range)"},
        {R"({"length": 1e39, "joints": {}})", R"(: "length": expected a number of seconds above 0)"},
        {R"({"length": 1, "joints": {"Body": {"position": [[0.5, 0, 0, 0], [0.2, 0, 1, 0]]}}})",
         R"(: "joints"."Body": "position": key 1: its time 0.2 does not come after the key before it)"},
        {R"({"length": 1, "joints": {"Body": {"rotation": [[2, 0, 0, 0]]}}})",
         R"(: "joints"."Body": "rotation": key 0: its time 2 is outside the clip's length)"},
    };
    for (const Case& c : cases) {
        // The row's index, which works because c is a reference into the array. It gives each case
        // a clip and an avatar file of its own.
        const std::string name = "Bad" + std::to_string(&c - cases);
        SCOPED_TRACE(name);
        if (c.text != nullptr) {
            folder.Write("animations/T/" + name + ".json", c.text);
        }
        // An avatar with the Animator on its root and one child, Body, whose height of 1 is the
        // rest pose checked below.
        folder.Write("resources/" + name + ".json",
                     R"({"name": "Avatar", "components": [{"type": "Animator", "fields": {
                         "States": [{"name": "Swing"}], "Clips": [{"asset": "T/)" +
                         name + R"("}]}}], "children": [{"name": "Body", "position": [0, 1, 0]}]})");
        // Started before the avatar is loaded, so errors from loading, cloning and the frames
        // after it are all counted.
        engine::LogCapture log;
        engine::GameObject& avatar = world.Clone(*world.Resources().Load(name));
        world.Run(3);
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        // Three frames ran, so a problem reported on every frame would fail here. The test must
        // stop on a wrong count, as errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        const std::string file = (folder.Path() / "animations" / "T" / (name + ".json")).string();
        EXPECT_NE(errors[0].find("PoseClip asset \"T/" + name + "\": " + file + c.problem), std::string::npos)
            << errors[0];
        EXPECT_EQ(avatar.GetTransform().Find("Body")->LocalPosition(), glm::vec3(0, 1, 0));
        EXPECT_EQ(avatar.GetComponent<Animator>()->CurrentStateName(), "Swing");
    }
}

TEST_F(PoseTest, AMissingJointIsReportedOnceAndADestroyedOneIsLookedUpAgain) {
    animator.SetClips({Clip("Swing", R"({"length": 1, "joints": {
        "Body/Arm": {"rotation": [[0, 40, 0, 0]]}, "Body/Tail": {"rotation": [[0, 10, 0, 0]]},
        "Body": {"position": [[0, 0, 0.5, 0]]}}})")});
    // Body/Tail is not part of the model; the clip's two other joints must still be posed.
    animator.SetDefinition({PoseState("Swing", 1.0f, true)}, {}, {});
    engine::LogCapture log;
    world.Run(5);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"[Animator] - Model: the clip \"Swing\" moves the joint \"Body/Tail\", "
                                 "which is not there; it is left alone."});
    EXPECT_NEAR(ArmPitch(), 40.0f, 0.05f);
    EXPECT_NEAR(body.LocalPosition().y, 1.5f, 1e-4f);

    // Replaced under the same name: the new arm is found and posed from its own rest.
    log.Clear();
    // `arm` refers to a destroyed object from here on, so ArmPitch must not be called again in
    // this test.
    world.Destroy(arm.GetGameObject());
    world.Run(1);
    Transform& newArm = world.CreateGameObject("Arm", &body).GetTransform();
    world.Run(2);
    // The new arm was created without a rotation, so its pitch is measured from the identity and
    // not from armRest.
    EXPECT_NEAR(PitchFrom(glm::quat(1, 0, 0, 0), newArm.LocalRotation()), 40.0f, 0.05f);
    // The frame between the removal and the new arm must not have logged anything either.
    EXPECT_TRUE(log.Lines().empty());

    // This time nothing takes the arm's place: five frames give one error that names it.
    world.Destroy(newArm.GetGameObject());
    world.Run(5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("\"Body/Arm\""), std::string::npos);
    EXPECT_NEAR(body.LocalPosition().y, 1.5f, 1e-4f) << "the other joints go on";
}

// Counts the clips' start and end events, as the game's receiver takes them.
class EventCounter : public engine::Component {
public:
    int starts = 0;
    int ends = 0;
    void OnAnimationStart(const engine::AnimationEvent&) { ++starts; }
    void OnAnimationEnd(const engine::AnimationEvent&) { ++ends; }
};
ENGINE_REGISTER_ANIMATION_EVENT(EventCounter, OnAnimationStart);
ENGINE_REGISTER_ANIMATION_EVENT(EventCounter, OnAnimationEnd);

// The avatar of the game's scenes, built from its scene file, playing the content's pose clips.
class AvatarClips : public ::testing::Test {
protected:
    engine::World world{engine::WorldSettings{.contentDir = topple::test::ContentDir()}};
    Animator* animator = nullptr;
    EventCounter* events = nullptr;
    Transform* hips = nullptr;

    // Searches depth first and returns the first match, or null. The result points into the JSON
    // passed in, which has to outlive it.
    static const nlohmann::json* FindNamed(const nlohmann::json& node, const std::string& name) {
        if (node.is_object() && node.value("name", "") == name) {
            return &node;
        }
        if (node.is_object() || node.is_array()) {
            for (const nlohmann::json& child : node) {
                if (const nlohmann::json* found = FindNamed(child, name)) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // Takes over only names, positions and the hierarchy; rotations and components in the file are
    // ignored. The parent is created first because its children need its transform.
    void Build(const nlohmann::json& node, Transform* parent) {
        engine::GameObject& object = world.CreateGameObject(node["name"].get<std::string>(), parent);
        if (node.contains("position")) {
            const auto& p = node["position"];
            object.GetTransform().SetLocalPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        }
        for (const nlohmann::json& child : node.value("children", nlohmann::json::array())) {
            Build(child, &object.GetTransform());
        }
    }
    void SetUp() override {
        std::ifstream in(topple::test::ContentDir() / "scenes" / "MainGame.json");
        const nlohmann::json scene = nlohmann::json::parse(in);
        // The model is looked up inside the player, so an object called Model elsewhere in the
        // scene is not taken by mistake.
        const nlohmann::json* player = FindNamed(scene, "Player");
        ASSERT_NE(player, nullptr);
        const nlohmann::json* model = FindNamed(*player, "Model");
        ASSERT_NE(model, nullptr);
        Build(*model, nullptr);
        // Built without a parent just now, so the model is expected as the last root object.
        engine::GameObject& root = *world.RootObjects().back();
        // The Animator must stay the first component of Model in the scene file, as its fields are
        // read by position.
        const nlohmann::json& fields = (*model)["components"][0]["fields"];
        engine::ReadContext context;
        context.assets = &world.Assets();
        std::vector<engine::AnimatorState> states;
        std::vector<AssetRef<PoseClip>> clips;
        // Read returns something that tests true on failure, so false means that the field was
        // read.
        ASSERT_FALSE(
            engine::FieldCodec<std::vector<engine::AnimatorState>>::Read(states, fields["States"], context));
        ASSERT_FALSE(
            engine::FieldCodec<std::vector<AssetRef<PoseClip>>>::Read(clips, fields["Clips"], context));
        animator = &root.AddComponent<Animator>();
        // Sits on the same object as the Animator whose clip events it counts.
        events = &root.AddComponent<EventCounter>();
        animator->SetClips(std::move(clips));
        // Idle is the state to begin with.
        animator->SetDefinition(std::move(states), {}, {}, "Idle");
        animator->SetCrossFadeTime(fields["CrossFadeTime"].get<float>());
        hips = root.GetTransform().Find("Hips");
        ASSERT_NE(hips, nullptr);
    }
};

TEST_F(AvatarClips, EveryStatePosesEveryJointAndARunningAvatarAllocatesNothing) {
    engine::LogCapture log;
    const float rest = hips->LocalPosition().y;
    // These frames run before the counting starts, so one-time allocations of the first frames are
    // not held against the running avatar.
    world.Run(30);
    // The message calls front() only when the check fails, and then there is a line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(animator->PosedJointCount(), 7);

    float highest = rest;
    // Eight states of 50 frames at 60 a second, about 0.83 seconds each. The count covers the Play
    // calls and the fades between states as well as plain playback.
    const int allocations = topple::test::AllocationsDuring([&] {
        for (const char* state : {"Run", "RunFast", "RunSlow", "Run", "Dance_1", "Dance_2", "Idle", "Run"}) {
            animator->Play(state);
            for (int frame = 0; frame < 50; ++frame) {
                world.Step(1.0f / 60.0f);
                highest = std::max(highest, hips->LocalPosition().y);
            }
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(highest, rest + 0.05f) << "the body bounces";
    // One start event at least for each of the eight Play calls.
    EXPECT_GE(events->starts, 8);

    animator->Play("Fail");
    world.Run(120);
    // The hips' up axis has length 1, so a y below 0.3 means a tilt of more than 72 degrees from
    // upright.
    const glm::vec3 up = hips->Up();
    EXPECT_LT(std::abs(up.y), 0.3f) << "the avatar lies on the ground after failing";
    EXPECT_LT(hips->Position().y, rest * 0.5f);
    // Counted over the whole test: Fail is the one state that reached an end event, none of those
    // played before it did.
    EXPECT_EQ(events->ends, 1);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
