#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using engine::Transform;
using engine::World;

// Names that test how paths join: an empty root, siblings, a name holding a slash.
void BuildSmallTree(World& world) {
    Transform& empty = world.CreateGameObject("").GetTransform();
    Transform& a = world.CreateGameObject("a", &empty).GetTransform();
    world.CreateGameObject("b", &empty).GetTransform().SetLocalPosition({1, 2, 3});
    world.CreateGameObject("c/d", &a).SetActive(false);
    Transform& top = world.CreateGameObject("Top").GetTransform();
    top.SetLocalScale({2, 2, 2});
    world.CreateGameObject("x", &top).GetTransform().SetLocalPosition({0, 1, 0});
}

TEST(StateHash, HashesEveryPathAsBefore) {
    // Every object's full path, flag and placement, in tree order: the value runs and replays
    // have always printed for this tree.
    World world;
    BuildSmallTree(world);
    EXPECT_EQ(world.StateHash(), 0xb079a7bddaab8190ULL);
}

TEST(StateHash, LeavesOutWhatIsOnlyALook) {
    World world;
    BuildSmallTree(world);
    const std::uint64_t before = world.StateHash();
    engine::GameObject& dust = world.CreateGameObject("Dust");
    dust.SetLookOnly(true);
    Transform& puff = world.CreateGameObject("Puff", &dust.GetTransform()).GetTransform();
    EXPECT_EQ(world.StateHash(), before);
    puff.SetLocalPosition({0, 2, 0});
    dust.SetActive(false);
    EXPECT_EQ(world.StateHash(), before);
    // Under a look-only object everything is left out; beside it, an object still counts.
    world.CreateGameObject("Spark", &puff);
    EXPECT_EQ(world.StateHash(), before);
    world.CreateGameObject("Rock");
    EXPECT_NE(world.StateHash(), before);
}

TEST(StateHash, ADeepChainHashesWithoutRejoiningItsPath) {
    // Joining each object's path from the root made this chain take minutes.
    constexpr int kDepth = 6000;
    auto build = [](World& world, const std::string& leaf) {
        Transform* parent = nullptr;
        for (int i = 0; i < kDepth; ++i) {
            parent = &world.CreateGameObject(i + 1 == kDepth ? leaf : "n", parent).GetTransform();
        }
    };
    World first;
    build(first, "leaf");
    World same;
    build(same, "leaf");
    World other;
    build(other, "leaf2");
    EXPECT_EQ(first.StateHash(), same.StateHash());
    EXPECT_NE(first.StateHash(), other.StateHash());
}

} // namespace
