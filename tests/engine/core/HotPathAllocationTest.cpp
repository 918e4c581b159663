// Paths of the scene that must not touch the heap once warm: activation, idle frames, index walks.
#include "engine/core/World.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using topple::test::AllocationsDuring;

// Counts its enables. The other steps are empty, so the component adds no allocations of its own
// to a measured stretch.
class Switched : public engine::Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override {}
    void OnUpdate() override {}
    void OnLateUpdate() override {}
};

// A root, three children and two grandchildren under each: ten objects, one component each.
GameObject& TenObjectTree(engine::World& world) {
    GameObject& root = world.CreateGameObject("root");
    root.AddComponent<Switched>();
    for (int i = 0; i < 3; ++i) {
        GameObject& child = world.CreateGameObject("child", &root.GetTransform());
        child.AddComponent<Switched>();
        for (int j = 0; j < 2; ++j) {
            world.CreateGameObject("grandchild", &child.GetTransform()).AddComponent<Switched>();
        }
    }
    return root;
}

TEST(HotPathAllocations, DeactivatingAndActivatingATree) {
    engine::World world;
    GameObject& root = TenObjectTree(world);
    // One frame and one switch off and on happen before counting, so storage set up on first use
    // is not held against the loop.
    world.Step(1.0f / 60);
    root.SetActive(false);
    root.SetActive(true);
    const int allocations = AllocationsDuring([&] {
        for (int i = 0; i < 100; ++i) {
            root.SetActive(false);
            root.SetActive(true);
        }
    });
    EXPECT_EQ(allocations, 0);
    // One enable on creation, one from the warm-up and 100 from the loop.
    EXPECT_EQ(root.GetComponent<Switched>()->enables, 102);
}

TEST(HotPathAllocations, FramesThatChangeNothingInTheScene) {
    engine::World world;
    GameObject& root = TenObjectTree(world);
    int callbacks = 0;
    auto frame = [&] {
        // A small callback fits in the function object's own storage.
        world.AtEndOfFrame([&callbacks] { ++callbacks; });
        // Runs the callback queued just above within the same step, so the queue does not grow
        // from frame to frame.
        world.Step(1.0f / 60);
    };
    frame();
    frame();
    const int allocations = AllocationsDuring([&] {
        for (int i = 0; i < 100; ++i) {
            frame();
        }
    });
    EXPECT_EQ(allocations, 0);
    // Two warm-up frames plus 100 counted ones, each running its callback once.
    EXPECT_EQ(callbacks, 102);
    EXPECT_TRUE(root.ActiveInHierarchy());
}

TEST(HotPathAllocations, WalkingTheTypeIndex) {
    engine::World world;
    // Disabling the root's component gives the filter below something to leave out.
    TenObjectTree(world).GetComponent<Switched>()->SetEnabled(false);
    int count = 0;
    // Both lookups run once before counting, so any first-use work for either type is already
    // done.
    world.FindFirst<Switched>();
    world.FindFirst<engine::Transform>();
    const int allocations = AllocationsDuring([&] {
        for (Switched* switched : world.Each<Switched>(engine::ComponentFilter::ActiveAndEnabled)) {
            count += switched->enables;
        }
        count += world.FindFirst<engine::Transform>() != nullptr ? 1 : 0;
    });
    EXPECT_EQ(allocations, 0);
    // Nine components are still enabled, each with one enable, and the Transform found adds 1.
    // Letting the disabled one through would give 11.
    EXPECT_EQ(count, 10);
}

} // namespace
