/*
 * Moves a capsule character through small scenes of boxes and checks where it ends up, what it
 * reports touching and how fast it slides. The fixture builds floors, walls and avatars in one
 * world, and table-driven tests clear that world between rows by destroying objects and stepping
 * once. Movement takes effect inside Move itself, while World::Step advances the rest of the
 * scene. A last test plays a busier scene twice, each time in a new world, and compares state
 * hashes and trigger counts.
 */
#include "engine/physics/CharacterController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/FrameStep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace {

using engine::BoxCollider;
using engine::CharacterController;
using engine::CollisionFlags;
using engine::HasFlag;

using topple::test::kStep;

class CharacterControllerTest : public ::testing::Test {
protected:
    engine::World world;

    // The object is placed and turned before the collider is added. Size is the full extent, so a
    // box centred at y = -0.5 with height 1 has its top at y = 0.
    BoxCollider& Box(const glm::vec3& centre, const glm::vec3& size,
                     const glm::vec3& degrees = glm::vec3(0)) {
        engine::GameObject& object = world.CreateGameObject("Box");
        object.GetTransform().SetPosition(centre);
        object.GetTransform().SetEulerAngles(degrees);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    // A floor whose top is at y = 0.
    void Floor() { Box({0, -0.5f, 0}, {100, 1, 100}); }

    CharacterController& Avatar(const glm::vec3& position) {
        engine::GameObject& object = world.CreateGameObject("Avatar");
        object.GetTransform().SetPosition(position);
        auto& cc = object.AddComponent<CharacterController>();
        // With a capsule 2 units high, this puts the foot at the object's origin, so a position's
        // y reads directly as the height of the foot.
        cc.SetCenter({0, 1, 0});
        return cc;
    }

    // Walks at `velocity` for `frames` frames, falling faster and faster as a player controller does.
    void Walk(CharacterController& cc, const glm::vec3& velocity, int frames, bool gravity = true) {
        // Each frame makes two moves, first sideways and then down, so with gravity IsGrounded
        // afterwards tells of the downward move. The fall speed is not cleared on landing: after n
        // frames it is -9.8 * n * kStep, and the floor has to hold against ever longer moves.
        for (int i = 0; i < frames; ++i) {
            cc.Move(velocity * kStep);
            if (gravity) {
                m_fall += -9.8f * kStep;
                cc.Move(glm::vec3(0, m_fall, 0) * kStep);
            }
            world.Step(kStep);
        }
    }
    // Carries over from one Walk to the next, so a single-frame Walk keeps the speed built up
    // before. Tests set it to 0 for each new avatar.
    float m_fall = 0.0f;
};

TEST_F(CharacterControllerTest, FallsAndRestsOnTheFloorOneSkinAbove) {
    struct Case {
        float skin;
        float scale;
    };
    const Case cases[] = {{0.08f, 1.0f}, {0.01f, 1.0f}, {0.05f, 2.0f}};
    Floor();
    for (const Case& c : cases) {
        CharacterController& cc = Avatar({0, 3, 0});
        cc.SetSkinWidth(c.skin);
        // The skin is expected not to grow with the object: at scale 2 with a skin of 0.05 the
        // foot rests at 0.05, not 0.1.
        cc.GetTransform().SetLocalScale(glm::vec3(c.scale));
        // Starts 3 units up, so this short move touches nothing and must not count as grounded.
        EXPECT_EQ(cc.Move({0, -0.01f, 0}), CollisionFlags::None);
        EXPECT_FALSE(cc.IsGrounded());
        m_fall = 0.0f;
        Walk(cc, glm::vec3(0), 120);
        // The capsule's foot is at the object's origin: centre y 1 minus half its height.
        EXPECT_NEAR(cc.GetTransform().Position().y, c.skin, 0.005f) << c.skin << " x" << c.scale;
        EXPECT_TRUE(cc.IsGrounded());
        EXPECT_TRUE(HasFlag(cc.Move({0, -0.1f, 0}), CollisionFlags::Below));
        // Destroy only marks the object; the step carries it out. Without it the old avatar would
        // still stand where the next one lands.
        world.Destroy(cc.GetGameObject());
        world.Step(kStep);
    }
}

TEST_F(CharacterControllerTest, HittingAWallAt45DegreesKeepsTheSpeedAlongTheWall) {
    struct Case {
        float wallYaw;     // the wall's turn about y
        glm::vec3 heading; // of the walk
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {0.0f, {d, 0, d}},   // a wall across x, walked into at 45 degrees
        {45.0f, {0, 0, 1}},  // a turned wall, walked into straight
        {-45.0f, {1, 0, 0}}, // turned the other way
    };
    for (const Case& c : cases) {
        Floor();
        // The wall's face passes 3 units from the origin along its normal.
        const glm::vec3 normal = engine::math::FromEuler({0, c.wallYaw, 0}) * glm::vec3(-1, 0, 0);
        // A horizontal direction in the plane of the wall. Its sign is arbitrary, which is why the
        // speeds below are compared as absolute values.
        const glm::vec3 along = glm::cross(normal, glm::vec3(0, 1, 0));
        // The box is 1 thick, so a centre 3.5 out leaves its near face at 3.
        BoxCollider& wall = Box(-normal * 3.5f, {1, 4, 60}, {0, c.wallYaw, 0});
        CharacterController& cc = Avatar({0, 0.1f, 0});
        const float speed = 6.0f;
        m_fall = 0.0f;
        // Gives the walk time to settle before any speed is measured.
        Walk(cc, c.heading * speed, 60);
        // Only the part of the heading along the wall should survive. In the first row that is
        // 0.707 * 6 = 4.24 units a second, times kStep for one frame.
        const float expected = std::fabs(glm::dot(c.heading, along)) * speed * kStep;
        for (int i = 0; i < 30; ++i) {
            const glm::vec3 before = cc.GetTransform().Position();
            Walk(cc, c.heading * speed, 1);
            const glm::vec3 step = cc.GetTransform().Position() - before;
            EXPECT_NEAR(std::fabs(glm::dot(step, along)), expected, expected * 0.02f) << c.wallYaw;
            // Never into the wall: the capsule's surface stays outside the wall's face.
            EXPECT_LT(glm::dot(cc.GetTransform().Position(), -normal), 3.0f - 0.5f + 1e-3f) << c.wallYaw;
        }
        world.Destroy(wall.GetGameObject());
        for (engine::GameObject* root : world.RootObjects()) {
            world.Destroy(*root);
        }
        world.Step(kStep);
    }
}

// Each move is one long jump compared with the wall. With a step of 1/60 s, a speed of 120 covers
// 2 units, a hundred times the 0.02 thickness, so testing only the end point would miss the wall.
TEST_F(CharacterControllerTest, FastMovesDoNotTunnelThroughThinWalls) {
    struct Case {
        float speed;
        float thickness;
    };
    const Case cases[] = {{30.0f, 0.1f}, {120.0f, 0.02f}};
    for (const Case& c : cases) {
        BoxCollider& wall = Box({0, 1, 5}, {10, 4, c.thickness});
        CharacterController& cc = Avatar({0, 0, 0});
        for (int i = 0; i < 60; ++i) {
            cc.Move({0, 0, c.speed * kStep});
            world.Step(kStep);
            // The near face is half the thickness before z = 5, and the capsule's radius of 0.5
            // keeps its centre further back: 4.45 for the 0.1 wall. Checking every frame catches a
            // pass through at any time.
            EXPECT_LT(cc.GetTransform().Position().z, 5.0f - c.thickness / 2 - 0.5f) << c.speed;
        }
        // Makes sure the avatar did reach the wall, as one that never moved would pass the check
        // above.
        EXPECT_GT(cc.GetTransform().Position().z, 4.0f);
        world.Destroy(wall.GetGameObject());
        world.Destroy(cc.GetGameObject());
        world.Step(kStep);
    }
}

TEST_F(CharacterControllerTest, ClimbsLowStepsAndGentleSlopesOnly) {
    struct Case {
        const char* what;
        float height; // of a step at x >= 2, or 0 for a slope
        float slope;  // degrees, rising from x = 2
        bool climbs;
    };
    // The step offset is 0.3; a foot that rolled over edges would take the 0.5 step too.
    const Case cases[] = {
        {"step below the offset", 0.27f, 0, true},
        {"step above the offset", 0.5f, 0, false},
        {"gentle slope", 0, 30, true},
        {"steep slope", 0, 60, false},
    };
    for (const Case& c : cases) {
        for (bool gravity : {true, false}) {
            Floor();
            if (c.height > 0) {
                // The front face is at x = 7 - 5 = 2 and the box stands on the floor, so its top
                // is at the step's height.
                Box({7, c.height / 2, 0}, {10, c.height, 10});
            } else {
                // The top face has to start at (2, 0) and rise along run. The centre is therefore
                // 5 units along the slope, half the box's length, and 0.5 below its surface. At 30
                // degrees that is about (6.58, 2.07).
                const float a = c.slope * engine::math::kDeg2Rad;
                const glm::vec3 up(-std::sin(a), std::cos(a), 0);
                const glm::vec3 run(std::cos(a), std::sin(a), 0);
                Box(glm::vec3(2, 0, 0) + run * 5.0f - up * 0.5f, {10, 1, 10}, {0, 0, c.slope});
            }
            CharacterController& cc = Avatar({0, 0.1f, 0});
            // Puts the avatar down on the floor first. In the runs without gravity this is the
            // only downward move it gets.
            cc.Move({0, -0.1f, 0});
            m_fall = 0.0f;
            Walk(cc, {3, 0, 0}, 120, gravity);
            const glm::vec3 at = cc.GetTransform().Position();
            const std::string what = std::string(c.what) + (gravity ? "" : ", no gravity");
            if (c.climbs) {
                EXPECT_GT(at.x, 4.0f) << what;
                EXPECT_GT(at.y, 0.25f) << what;
            } else {
                // The step's face or the slope's foot is at x = 2, so a blocked avatar must still
                // be short of it and near floor height.
                EXPECT_LT(at.x, 2.0f) << what;
                EXPECT_LT(at.y, 0.1f) << what;
            }
            // Without gravity only a climb keeps it touching the ground.
            EXPECT_EQ(cc.IsGrounded(), gravity || c.climbs) << what;
            for (engine::GameObject* root : world.RootObjects()) {
                world.Destroy(*root);
            }
            world.Step(kStep);
        }
    }
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToTheOffsetAndStopsASkinShortOfHigherOnes) {
    struct Case {
        float offset;
        float skin;
        float height;
        bool climbs;
    };
    // Steps between the offset and the offset plus the skin are the ones a foot-based measure lets
    // by; those just above the offset are the ones a rounded edge lets by. A walk lifted by the offset
    // passes over the edge of a step too high to climb; it must not be left nearer than the skin.
    const Case cases[] = {
        {0.3f, 0.08f, 0.25f, true},  {0.3f, 0.08f, 0.28f, true},   {0.3f, 0.08f, 0.3f, true},
        {0.3f, 0.08f, 0.31f, false}, {0.3f, 0.08f, 0.315f, false}, {0.3f, 0.08f, 0.33f, false},
        {0.3f, 0.08f, 0.35f, false}, {0.3f, 0.08f, 0.4f, false},   {0.3f, 0.02f, 0.3f, true},
        {0.3f, 0.02f, 0.31f, false}, {0.3f, 0.02f, 0.35f, false},  {0.3f, 0.15f, 0.3f, true},
        {0.3f, 0.15f, 0.31f, false}, {0.3f, 0.15f, 0.35f, false},  {0.5f, 0.02f, 0.47f, true},
        {0.5f, 0.02f, 0.53f, false}, {0.2f, 0.15f, 0.17f, true},   {0.2f, 0.15f, 0.3f, false},
    };
    for (const Case& c : cases) {
        // Two speeds give different move lengths, so the edge of the step is met from different
        // distances.
        for (float speed : {1.0f, 3.0f}) {
            Floor();
            Box({7, c.height / 2, 0}, {10, c.height, 10});
            CharacterController& cc = Avatar({0, c.skin, 0});
            cc.SetStepOffset(c.offset);
            cc.SetSkinWidth(c.skin);
            cc.Move({0, -0.1f, 0});
            // Walks as the avatar does: gravity builds up only while nothing is underfoot.
            float fall = 0.0f;
            for (int i = 0; i < 150; ++i) {
                cc.Move({speed * kStep, 0, 0});
                // IsGrounded here reflects the sideways move just made. While it holds, the next
                // move has zero length; otherwise the fall speed keeps growing.
                fall = cc.IsGrounded() ? 0.0f : fall - 9.8f * kStep;
                cc.Move({0, fall * kStep, 0});
                world.Step(kStep);
            }
            const glm::vec3 at = cc.GetTransform().Position();
            const std::string what = "step " + std::to_string(c.height) + ", offset " +
                                     std::to_string(c.offset) + ", skin " + std::to_string(c.skin) +
                                     ", speed " + std::to_string(speed);
            if (c.climbs) {
                EXPECT_GT(at.x, 2.2f) << what;
                // Standing on the step means one skin above its top: 0.3 + 0.08 = 0.38 for the
                // third row.
                EXPECT_NEAR(at.y, c.height + c.skin, 0.01f) << what;
            } else {
                EXPECT_NEAR(at.y, c.skin, 0.01f) << what;
                // How far it could still go along the walk: the skin, give or take the slack a
                // contact is seen within.
                engine::PhysicsSystem& physics = *engine::PhysicsSystem::Of(cc);
                const glm::vec3 centre = physics.BodyCentre(cc);
                // The sweep is exactly 1 unit long, so the fraction of the path it returns is also
                // a distance in units. For a skin of 0.08, hits from 0.0699 to 0.081 are accepted.
                const auto ahead = physics.Sweep(cc, centre, centre + glm::vec3(1, 0, 0));
                EXPECT_TRUE(ahead.has_value()) << what;
                // The EXPECT above does not end the test, so the result is checked again before it
                // is read.
                if (ahead) {
                    EXPECT_GE(ahead->fraction, c.skin - 0.0101f) << what;
                    EXPECT_LE(ahead->fraction, c.skin + 0.001f) << what;
                }
            }
            for (engine::GameObject* root : world.RootObjects()) {
                world.Destroy(*root);
            }
            world.Step(kStep);
        }
    }
}

TEST_F(CharacterControllerTest, IsPushedOutOfABoxThatMovedIntoIt) {
    Floor();
    CharacterController& cc = Avatar({0, 0.08f, 0});
    BoxCollider& page = Box({3, 1, 0}, {2, 2, 2});
    world.Step(kStep);
    // The box comes 0.3 into the capsule from +x.
    page.GetTransform().SetPosition({1.2f, 1, 0});
    // The move has no sideways part, so a change in x can only come from resolving the overlap.
    // The box's face is now at 1.2 - 1 = 0.2, and a radius of 0.5 puts the centre at -0.3 or
    // further.
    cc.Move({0, -0.01f, 0});
    EXPECT_LT(cc.GetTransform().Position().x, 0.2f - 0.5f + 1e-3f);
    EXPECT_NEAR(cc.GetTransform().Position().y, 0.08f, 0.01f);
}

TEST_F(CharacterControllerTest, HeadHitsTheCeilingAndADisabledControllerStaysPut) {
    Floor();
    Box({0, 2.5f, 0}, {4, 0.2f, 4});
    CharacterController& cc = Avatar({0, 0.08f, 0});
    const CollisionFlags flags = cc.Move({0, 1, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    // The ceiling's underside is at 2.5 - 0.1 = 2.4. Less the capsule's height of 2 and the skin
    // of 0.08, the foot stops at 0.32, although the move asked for a full unit.
    EXPECT_NEAR(cc.GetTransform().Position().y, 2.4f - 2.0f - 0.08f, 0.01f);

    cc.SetEnabled(false);
    const glm::vec3 before = cc.GetTransform().Position();
    EXPECT_EQ(cc.Move({5, 0, 0}), CollisionFlags::None);
    // Compared exactly, without a tolerance: a disabled controller must not shift at all.
    EXPECT_EQ(cc.GetTransform().Position(), before);
}

} // namespace

namespace {

// A character walking a circle over turning pages, with trigger entries counted.
std::pair<std::uint64_t, int> PlayScene() {
    engine::World world;
    int entries = 0;
    struct Counter : engine::Component {
        int* count = nullptr;
        void OnTriggerEnter(engine::Collider&) override { ++*count; }
    };
    world.CreateGameObject("Floor").AddComponent<BoxCollider>().SetSize({40, 1, 40});
    // The floor was created last, so it is the last root at this point. This line would move
    // another object if one were created in between.
    world.RootObjects().back()->GetTransform().SetPosition({0, -0.5f, 0});
    for (int p = 0; p < 3; ++p) {
        engine::GameObject& page = world.CreateGameObject("Page");
        page.GetTransform().SetPosition({0, 0.1f * p, 1.5f * p});
        // The obstacle hangs 2 units along its page, so turning the page swings it through the
        // avatar's surroundings. It is a trigger, which reports entries without standing in the
        // way.
        engine::GameObject& obstacle = world.CreateGameObject("Obstacle", &page.GetTransform());
        obstacle.GetTransform().SetLocalPosition({0, 0.3f, 2});
        auto& box = obstacle.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        obstacle.AddComponent<Counter>().count = &entries;
        // The durations are 1, 2 and 3, so the pages drift out of step with each other. Endless
        // back-and-forth loops keep them turning for the whole run.
        engine::Tweens::LocalRotate(page.GetTransform(), {-135, 0, 0}, 1.0f + p)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::GameObject& avatar = world.CreateGameObject("Avatar");
    avatar.GetTransform().SetPosition({0, 0.1f, -2});
    auto& cc = avatar.AddComponent<CharacterController>();
    cc.SetCenter({0, 1, 0});
    float fall = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        // Turning 2 degrees a frame while walking forward makes the circle: 240 frames turn the
        // avatar 480 degrees, one and a third times round.
        avatar.GetTransform().SetEulerAngles({0, frame * 2.0f, 0});
        cc.Move(avatar.GetTransform().Forward() * (5.0f * kStep));
        fall -= 9.8f * kStep;
        cc.Move({0, fall * kStep, 0});
        world.Step(kStep);
    }
    // Both values are taken while the world still exists; it is destroyed on return, so the second
    // run shares no objects with the first.
    return {world.StateHash(), entries};
}

TEST(PhysicsDeterminism, TheSameSceneTwiceGivesTheSameStateAndEntries) {
    const auto first = PlayScene();
    const auto second = PlayScene();
    EXPECT_EQ(first, second);
    // Two runs without any trigger entries would also be equal, so this makes sure that the
    // triggers took part.
    EXPECT_GT(first.second, 0);
}

} // namespace
