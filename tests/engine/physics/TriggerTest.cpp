/*
 * Checks when trigger colliders report other colliders, using small scenes of boxes, balls and
 * capsules. A probe component on the trigger's object logs entries and can run a callback in the
 * middle of reporting; tests move, resize, switch or destroy colliders, step the world and compare
 * the log. Tables of cases share one fixture world, so objects are destroyed and one more step is
 * run before the next case. Two tests go further: one counts the work a step does, the other
 * builds its colliders from content in a second world.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::SphereCollider;

// Records every trigger entry it gets as "name/tag" of the other collider's object.
class EntryProbe : public engine::Component {
public:
    std::vector<std::string> entries;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        // Recorded before the hook runs, because the hook may destroy the object this probe
        // belongs to.
        entries.push_back(other.GetGameObject().Name() + "/" + other.GetGameObject().Tag());
        if (onEnter) {
            onEnter(other);
        }
    }
};

class TriggerTest : public ::testing::Test {
protected:
    engine::World world;

    // A unit cube by default, so its faces are 0.5 from the centre. With a ball of radius 0.25
    // they touch when the centres are 0.75 apart along an axis, and several cases below sit just
    // on either side of that.
    BoxCollider& Trigger(const std::string& name, const glm::vec3& position,
                         const glm::vec3& size = glm::vec3(1)) {
        GameObject& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        return box;
    }
    SphereCollider& Ball(const std::string& name, const glm::vec3& position, float radius = 0.25f) {
        GameObject& object = world.CreateGameObject(name);
        object.SetTag("Player");
        object.GetTransform().SetPosition(position);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }
    using Entries = std::vector<std::string>;
};

TEST_F(TriggerTest, EachFreshOverlapReportsOnceToEveryComponentOfTheTrigger) {
    BoxCollider& trigger = Trigger("Obstacle", {0, 0, 0});
    auto& probe = trigger.GetGameObject().AddComponent<EntryProbe>();
    auto& sleeper = trigger.GetGameObject().AddComponent<EntryProbe>();
    // A disabled component on the trigger's object still gets the callback; the test expects the
    // two logs to match.
    sleeper.SetEnabled(false);
    SphereCollider& ball = Ball("Ball", {-3, 0, 0});
    // In, through and out, then back in and halfway out again.
    const float path[] = {-3, -1, -0.5f, 0, 0.5f, 1, 3, 0.6f, 0.2f, -0.2f};
    for (float x : path) {
        ball.GetTransform().SetPosition({x, 0, 0});
        world.Step(1.0f / 60);
    }
    EXPECT_EQ(probe.entries, (Entries{"Ball/Player", "Ball/Player"}));
    EXPECT_EQ(sleeper.entries, probe.entries);
}

TEST_F(TriggerTest, OnlyShapesThatReallyOverlapCount) {
    struct Case {
        glm::vec3 ball;
        float yaw; // of the trigger box
        bool inside;
    };
    // Along x the ball's surface is at 0.74 - 0.25 = 0.49, inside the face at 0.5, or at 0.51,
    // outside it. Turned by 45 degrees, the box has a corner 0.707 out on z, which a ball surface
    // at 0.65 reaches; unturned it would miss.
    const Case cases[] = {
        {{0.9f, 0.9f, 0.9f}, 0, false}, // bounding boxes meet near the corner; the shapes do not
        {{0.74f, 0, 0}, 0, true},       {{0.76f, 0, 0}, 0, false}, // within the margin, not touching
        {{0.9f, 0, 0.9f}, 45, false},                              // inside the turned box's bounds only
        {{0.0f, 0, 0.9f}, 45, true},                               // a turned corner reaches it
    };
    for (const Case& c : cases) {
        BoxCollider& trigger = Trigger("Box", {0, 0, 0});
        trigger.GetTransform().SetEulerAngles({0, c.yaw, 0});
        auto& probe = trigger.GetGameObject().AddComponent<EntryProbe>();
        SphereCollider& ball = Ball("Ball", c.ball);
        world.Step(1.0f / 60);
        EXPECT_EQ(probe.entries.size(), c.inside ? 1u : 0u)
            << c.ball.x << "," << c.ball.z << " yaw " << c.yaw;
        world.Destroy(trigger.GetGameObject());
        world.Destroy(ball.GetGameObject());
        world.Step(1.0f / 60);
    }
}

TEST_F(TriggerTest, DisabledCollidersNeitherReportNorAreReported) {
    struct Case {
        const char* what;
        std::function<void(Collider&trigger, Collider&ball)> switchOff, switchOn;
    };
    const Case cases[] = {
        {"trigger disabled", [](Collider& t, Collider&) { t.SetEnabled(false); },
         [](Collider& t, Collider&) { t.SetEnabled(true); }},
        {"other disabled", [](Collider&, Collider& b) { b.SetEnabled(false); },
         [](Collider&, Collider& b) { b.SetEnabled(true); }},
        {"other object inactive", [](Collider&, Collider& b) { b.GetGameObject().SetActive(false); },
         [](Collider&, Collider& b) { b.GetGameObject().SetActive(true); }},
        {"trigger flag cleared", [](Collider& t, Collider&) { t.SetIsTrigger(false); },
         [](Collider& t, Collider&) { t.SetIsTrigger(true); }},
    };
    for (const Case& c : cases) {
        BoxCollider& trigger = Trigger("Obstacle", {0, 0, 0});
        auto& probe = trigger.GetGameObject().AddComponent<EntryProbe>();
        SphereCollider& ball = Ball("Ball", {3, 0, 0});
        // Lets the world see the two apart while both are switched on, so what follows tests the
        // switch and not a first appearance.
        world.Step(1.0f / 60);
        c.switchOff(trigger, ball);
        ball.GetTransform().SetPosition({0, 0, 0});
        // Several steps, so that a late report would be caught too. After switching back on,
        // another five show that staying inside adds no second entry.
        world.Run(5);
        EXPECT_TRUE(probe.entries.empty()) << c.what;
        // Switched back on while overlapping: that is a fresh entry.
        c.switchOn(trigger, ball);
        world.Run(5);
        EXPECT_EQ(probe.entries.size(), 1u) << c.what;
        world.Destroy(trigger.GetGameObject());
        world.Destroy(ball.GetGameObject());
        world.Step(1.0f / 60);
    }
}

TEST_F(TriggerTest, CallbacksMayDisableOrDestroyCollidersWhileEntriesAreReported) {
    struct Case {
        const char* what;
        std::function<void(engine::World&, Collider& trigger, Collider& second)> act;
        // How many callbacks must run: 2 if the second ball is still reported, 1 if the act on the
        // first entry has to suppress it.
        std::size_t entries;
    };
    const Case cases[] = {
        {"nothing", [](engine::World&, Collider&, Collider&) {}, 2},
        {"disables the next ball", [](engine::World&, Collider&, Collider& b) { b.SetEnabled(false); }, 1},
        {"destroys the next ball",
         [](engine::World& w, Collider&, Collider& b) { w.Destroy(b.GetGameObject()); }, 1},
        {"disables its trigger", [](engine::World&, Collider& t, Collider&) { t.SetEnabled(false); }, 1},
        {"destroys its own object",
         [](engine::World& w, Collider& t, Collider&) { w.Destroy(t.GetGameObject()); }, 1},
    };
    for (const Case& c : cases) {
        BoxCollider& trigger = Trigger("Obstacle", {0, 0, 0});
        auto& probe = trigger.GetGameObject().AddComponent<EntryProbe>();
        Ball("First", {0, 0, 0.2f}); // made first, so reported first
        // Both balls overlap the trigger from the first step, so the two entries fall due in the
        // same step and the first callback can affect the second.
        SphereCollider& second = Ball("Second", {0, 0, -0.2f});
        // The probe may go with its object, so the entries are kept here.
        Entries entries;
        probe.onEnter = [&, act = c.act](Collider& other) {
            entries.push_back(other.GetGameObject().Name());
            act(world, trigger, second);
        };
        world.Step(1.0f / 60);
        // Stops the test on a mismatch, since front() on an empty vector is undefined.
        ASSERT_EQ(entries.size(), c.entries) << c.what;
        EXPECT_EQ(entries.front(), "First") << c.what;
        for (GameObject* root : world.RootObjects()) {
            world.Destroy(*root);
        }
        world.Step(1.0f / 60);
    }
    // No collider may be left registered, including those destroyed from inside a callback.
    EXPECT_EQ(world.GetSystem<engine::PhysicsSystem>().ColliderCount(), 0);
}

TEST_F(TriggerTest, APageTurningItsObstacleThroughAStandingCapsuleReportsOneEntry) {
    // The same capsule is built once as a plain collider and once as a character controller; the
    // trigger must report both alike.
    for (bool controller : {false, true}) {
        GameObject& page = world.CreateGameObject("Page");
        GameObject& obstacle = world.CreateGameObject("Obstacle", &page.GetTransform());
        obstacle.GetTransform().SetLocalPosition({0, 0.25f, 2});
        auto& box = obstacle.AddComponent<BoxCollider>();
        box.SetSize({1, 0.5f, 0.5f});
        box.SetIsTrigger(true);
        auto& probe = obstacle.AddComponent<EntryProbe>();

        // Standing where the obstacle's arc passes, 45 degrees into the turn.
        GameObject& avatar = world.CreateGameObject("Avatar");
        avatar.SetTag("Player");
        // With the centre offset of 1 the capsule's middle is at (0, 1.6, 1.2). After 45 degrees
        // the obstacle's local (0, 0.25, 2) has swung to about (0, 1.59, 1.24), almost the same
        // point.
        avatar.GetTransform().SetPosition({0, 0.6f, 1.2f});
        if (controller) {
            auto& cc = avatar.AddComponent<engine::CharacterController>();
            cc.SetRadius(0.3f);
            cc.SetHeight(1.0f);
            cc.SetCenter({0, 1, 0});
        } else {
            auto& capsule = avatar.AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(0.3f);
            capsule.SetHeight(1.0f);
            capsule.SetCenter({0, 1, 0});
        }

        // Linear easing makes the angle proportional to time: 45 of 135 degrees takes a third of a
        // second, about 20 frames at 60 per second, inside the window checked below.
        engine::Tweens::LocalRotate(page.GetTransform(), {-135, 0, 0}, 1.0f).SetEase(engine::Ease::Linear);
        std::vector<long long> frames;
        probe.onEnter = [&](Collider&) { frames.push_back(engine::Time::FrameCount()); };
        const long long started = engine::Time::FrameCount();
        // At 60 frames per second this runs half a second past the end of the turn, so a second
        // entry on the way out or after landing would also show up.
        world.Run(90);
        ASSERT_EQ(probe.entries, (Entries{"Avatar/Player"})) << (controller ? "controller" : "capsule");
        // Met on the way up, well before the page lands.
        EXPECT_GT(frames.front() - started, 5);
        EXPECT_LT(frames.front() - started, 30);
        world.Destroy(page);
        world.Destroy(avatar);
        world.Step(1.0f / 60);
    }
}

TEST_F(TriggerTest, ChangesThatBringShapesTogetherWithoutMovingTheirObjectsReport) {
    struct Rig {
        GameObject* parent;
        BoxCollider* trigger;
        SphereCollider* ball;
    };
    struct Case {
        const char* what;
        // Applied as in, out, in; the second entry proves that leaving was noticed as well.
        std::function<void(Rig&)> in, out;
    };
    // The ball's surface starts 0.001 outside the trigger's face at x = 0.5.
    const Case cases[] = {
        {"trigger grows",
         [](Rig& r) {
             // The face moves to 0.7, past the ball's surface at 0.751 - 0.25 = 0.501.
             r.trigger->SetSize({1.4f, 1, 1});
         },
         [](Rig& r) {
             r.trigger->SetSize({1, 1, 1});
         }},
        {"ball grows", [](Rig& r) { r.ball->SetRadius(0.4f); }, [](Rig& r) { r.ball->SetRadius(0.25f); }},
        {"trigger's centre shifts",
         [](Rig& r) {
             r.trigger->SetCenter({0.2f, 0, 0});
         },
         [](Rig& r) {
             r.trigger->SetCenter({0, 0, 0});
         }},
        {"trigger's parent scales",
         [](Rig& r) {
             // Only the parent changes. The child's face goes to 0.5 * 1.5 = 0.75, so a scale
             // higher up the hierarchy has to reach the collider.
             r.parent->GetTransform().SetLocalScale({1.5f, 1, 1});
         },
         [](Rig& r) {
             r.parent->GetTransform().SetLocalScale({1, 1, 1});
         }},
        {"ball moves in by a hair",
         [](Rig& r) {
             // Puts the surface at 0.499, an overlap of only 0.001.
             r.ball->GetTransform().SetPosition({0.749f, 0, 0});
         },
         [](Rig& r) {
             r.ball->GetTransform().SetPosition({0.751f, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        GameObject& parent = world.CreateGameObject("Parent");
        BoxCollider& trigger = Trigger("Obstacle", {0, 0, 0});
        trigger.GetTransform().SetParent(&parent.GetTransform());
        auto& probe = trigger.GetGameObject().AddComponent<EntryProbe>();
        Rig rig{&parent, &trigger, &Ball("Ball", {0.751f, 0, 0})};
        world.Run(3);
        // The gap of 0.001 must read as no contact, or the counts below would start one too high.
        ASSERT_TRUE(probe.entries.empty()) << c.what;
        c.in(rig);
        world.Run(3);
        EXPECT_EQ(probe.entries.size(), 1u) << c.what;
        c.out(rig);
        world.Run(3);
        c.in(rig);
        world.Run(3);
        EXPECT_EQ(probe.entries.size(), 2u) << c.what;
        world.Destroy(parent);
        world.Destroy(rig.ball->GetGameObject());
        world.Step(1.0f / 60);
    }
}

TEST_F(TriggerTest, OnlyPairsWhoseShapesMovedApartOrTogetherAreTestedAgain) {
    // A page with an obstacle standing on it (sunk a little into it); a ball far away.
    GameObject& page = world.CreateGameObject("Page");
    page.AddComponent<BoxCollider>().SetSize({4, 0.1f, 4});
    BoxCollider& obstacle = Trigger("Obstacle", {0, 0.25f, 1}, {0.5f, 0.5f, 0.5f});
    obstacle.GetTransform().SetParent(&page.GetTransform());
    auto& probe = obstacle.GetGameObject().AddComponent<EntryProbe>();
    SphereCollider& ball = Ball("Ball", {10, 0, 0});
    // A reference to the live counters, so the loop below copies the values before each step and
    // compares differences.
    const auto& counters = world.GetSystem<engine::PhysicsSystem>().GetCounters();
    world.Run(2);
    ASSERT_EQ(probe.entries, (Entries{"Page/Untagged"}));

    struct Phase {
        const char* what;
        std::function<void(int)> move;
        std::uint64_t tests, placements; // per step
    };
    const Phase phases[] = {
        {"nothing moves", [](int) {}, 0, 0},
        // The obstacle keeps its place on the page, so their pair keeps its answer.
        {"the page turns",
         [&](int i) {
             // Two placements are expected, the page and the obstacle that is its child, although
             // only the page's angles are set.
             page.GetTransform().SetLocalEulerAngles({-2.0f * i, 0, 0});
         },
         0, 2},
        {"the ball wobbles inside the obstacle",
         [&](int i) {
             // The offset alternates between 0.01 and 0, so the ball shifts against the obstacle
             // on each step and their pair needs a new test. The page is no trigger, and neither
             // is the ball, so those two add no test.
             ball.GetTransform().SetPosition(obstacle.GetTransform().Position() +
                                             glm::vec3(0.01f * (i % 2), 0, 0));
         },
         1, 1},
    };
    for (const Phase& phase : phases) {
        // Starts at 1 so that the first turn is already -2 degrees; at 0 the page would not move
        // and the expected 2 placements would not come.
        for (int i = 1; i <= 5; ++i) {
            const auto tests = counters.pairTests;
            const auto placements = counters.placements;
            phase.move(i);
            world.Step(1.0f / 60);
            EXPECT_EQ(counters.pairTests - tests, phase.tests) << phase.what << ", step " << i;
            EXPECT_EQ(counters.placements - placements, phase.placements) << phase.what << ", step " << i;
        }
    }
    // Wobbling inside adds no entries beyond the ball's first, and turning the page does not
    // report it anew.
    EXPECT_EQ(probe.entries, (Entries{"Page/Untagged", "Ball/Player"}));
}

TEST_F(TriggerTest, ContentSetsColliderFields) {
    topple::test::TempFolder folder;
    // The gate's box spans z 4.75 to 5.25 and y 0 to 2 once its centre offset is added, so the
    // ball at (0, 1.5, 5.1) starts inside it.
    folder.Write("resources/Props.json", R"({
        "name": "Props",
        "children": [
            {"name": "Gate", "tag": "Finish", "position": [0, 0, 5], "components": [
                {"type": "BoxCollider", "fields": {"Size": [4, 2, 0.5], "Center": [0, 1, 0], "IsTrigger": true}}]},
            {"name": "Ball", "position": [0, 1.5, 5.1], "components": [
                {"type": "SphereCollider", "fields": {"Radius": 0.2}}]},
            {"name": "Post", "components": [
                {"type": "CapsuleCollider", "enabled": false, "fields": {"Radius": 0.1, "Height": 3}}]},
            {"name": "Avatar", "components": [
                {"type": "CharacterController", "fields": {"Radius": 0.3, "Height": 1.8, "SkinWidth": 0.02,
                 "StepOffset": 0.25, "SlopeLimit": 50, "Center": [0, 0.9, 0]}}]}
        ]})");
    // A second world is needed because the content folder is given at construction, and the
    // fixture's world was made without it.
    engine::World content(engine::WorldSettings{.contentDir = folder.Path()});
    GameObject* props = content.Resources().Load("Props");
    ASSERT_NE(props, nullptr);
    GameObject& copy = content.Clone(*props);
    auto& gate = *copy.GetTransform().Find("Gate")->GetGameObject().GetComponent<BoxCollider>();
    EXPECT_EQ(gate.Size(), glm::vec3(4, 2, 0.5f));
    EXPECT_EQ(gate.Center(), glm::vec3(0, 1, 0));
    EXPECT_TRUE(gate.IsTrigger());
    auto& probe = gate.GetGameObject().AddComponent<EntryProbe>();
    EXPECT_FALSE(
        copy.GetTransform().Find("Post")->GetGameObject().GetComponent<engine::CapsuleCollider>()->Enabled());
    auto& cc =
        *copy.GetTransform().Find("Avatar")->GetGameObject().GetComponent<engine::CharacterController>();
    // Radius, height, skin width and step offset differ from the 0.5, 2, 0.08 and 0.3 that the
    // controller tests count on without setting them, so a field that failed to load would show.
    // The comparison is exact: the number in the text must become the same float as the literal.
    EXPECT_EQ(cc.Radius(), 0.3f);
    EXPECT_EQ(cc.Height(), 1.8f);
    EXPECT_EQ(cc.SkinWidth(), 0.02f);
    EXPECT_EQ(cc.StepOffset(), 0.25f);
    EXPECT_EQ(cc.SlopeLimit(), 50.0f);
    content.Step(1.0f / 60);
    // A single entry also shows that the loaded original takes no part, as its ball would stand in
    // the same place.
    EXPECT_EQ(probe.entries, (Entries{"Ball/Untagged"}));
}

} // namespace
