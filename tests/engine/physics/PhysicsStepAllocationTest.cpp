// Counts heap allocations, ours and Bullet's, made by physics steps and character moves once a scene
// has run for a while.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cmath>
#include <cstdlib>

namespace {
// Bullet allocates through its own hook, with malloc and free by default.
void* BulletAllocate(std::size_t size) {
    // Feeds the count that AllocationsDuring returns, so Bullet's own requests for memory count
    // like the rest.
    topple::test::NoteAllocation();
    return std::malloc(size);
}
void BulletFree(void* memory) {
    std::free(memory);
}

using engine::BoxCollider;

struct EntryCounter : engine::Component {
    int entries = 0;
    void OnTriggerEnter(engine::Collider&) override { ++entries; }
};

BoxCollider& Box(engine::World& world, const glm::vec3& size, const glm::vec3& at,
                 engine::Transform* parent = nullptr) {
    engine::GameObject& object = world.CreateGameObject("Box", parent);
    object.GetTransform().SetLocalPosition(at);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
}

TEST(PhysicsStepAllocations, NoneOnceTheSceneHasRunForAWhile) {
    // Installed before the world exists and removed after the inner scope has destroyed it, so
    // that a block is taken and freed through the same pair of functions.
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    {
        engine::World world;
        Box(world, {20, 1, 20}, {0, -0.5f, 0});
        // An arm swings its obstacle through the standing character, again and again.
        engine::GameObject& arm = world.CreateGameObject("Arm");
        arm.GetTransform().SetPosition({0, 2, 0});
        // Hangs 1.5 below the pivot at y = 2. At 60 degrees it is about 1.3 to the side, clear of
        // the capsule, so each pass through the middle is a fresh entry.
        BoxCollider& swung = Box(world, {1, 0.5f, 0.5f}, {0, -1.5f, 0}, &arm.GetTransform());
        swung.SetIsTrigger(true);
        auto& counter = swung.GetGameObject().AddComponent<EntryCounter>();
        // A turning page with an obstacle standing on it, beside fixed boxes.
        BoxCollider& page = Box(world, {4, 0.1f, 4}, {5, 0.1f, 0});
        Box(world, {0.5f, 0.5f, 0.5f}, {0, 0.25f, 1.5f}, &page.GetTransform()).SetIsTrigger(true);
        for (int i = 0; i < 6; ++i) {
            // Integer division gives two rows of three, at x = 3, 5, 7 and z = -2, 0, with their
            // tops at 0.1, level with the page's centre.
            Box(world, {1.9f, 1, 1.9f},
                {3.0f + 2.0f * static_cast<float>(i % 3), -0.4f, -2.0f + 2.0f * static_cast<float>(i / 3)});
        }
        engine::GameObject& avatar = world.CreateGameObject("Avatar");
        avatar.GetTransform().SetPosition({0, 0.1f, 0});
        auto& character = avatar.AddComponent<engine::CharacterController>();
        character.SetCenter({0, 1, 0});
        auto& physics = world.GetSystem<engine::PhysicsSystem>();

        auto frame = [&](int f) {
            arm.GetTransform().SetLocalEulerAngles({60.0f * std::sin(0.05f * static_cast<float>(f)), 0, 0});
            page.GetTransform().SetLocalEulerAngles({-static_cast<float>((f * 2) % 180), 0, 0});
            const float heading = 3.0f * static_cast<float>(f);
            // Turning 3 degrees per move of 0.01 keeps the character on a circle of radius about
            // 0.19, so it sweeps in new directions yet stays in the arm's reach.
            character.Move(engine::math::FromEuler({0, heading, 0}) * glm::vec3(0, 0, 0.01f));
            character.Move({0, -0.003f, 0});
            // Steps physics directly, so other work of a world step stays out of the count.
            physics.StepPhysics();
        };
        int f = 0;
        // f runs on into the counted loop, so the motion continues without a jump after the
        // warm-up, which covers nearly five full swings of the arm.
        for (; f < 600; ++f) {
            frame(f);
        }
        const int entriesBefore = counter.entries;
        // A copy, so later steps do not change it.
        const auto before = physics.GetCounters();
        const int allocations = topple::test::AllocationsDuring([&] {
            for (; f < 1200; ++f) {
                frame(f);
            }
        });
        EXPECT_EQ(allocations, 0);
        // The counted frames did the work that could allocate.
        EXPECT_GT(counter.entries, entriesBefore);
        EXPECT_GT(physics.GetCounters().pairTests, before.pairTests);
        EXPECT_GT(physics.GetCounters().sweeps, before.sweeps);
        EXPECT_GT(physics.GetCounters().overlapTests, before.overlapTests);
    }
    // Null pointers bring back Bullet's default functions for the tests that follow.
    btAlignedAllocSetCustom(nullptr, nullptr);
}

} // namespace
