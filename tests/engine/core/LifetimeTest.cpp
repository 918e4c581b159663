// Teardown order, trees changed by dying objects, the current-world link and checked handles.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Handle;
using engine::World;
using Events = std::vector<std::string>;

// Checks how objects die in an engine world by logging teardown and comparing the log with what is
// expected. Component destructors and lifecycle hooks append strings to this one vector, while the
// tests build small trees, destroy a root and step the world so that the destruction takes place.
// The log is global, so entries written while a world itself is being destroyed can still be read
// afterwards. Tests that read it must clear it first, because it carries over from one test or
// loop pass to the next. The last two tests leave the log alone and check which world is current
// and how empty handles fail.
Events g_lifetimeEvents;

// Its destructor reads the transform's path, which climbs through every ancestor.
class Remains : public engine::Component {
public:
    std::string Label;
    // The path can be read here only while the object's transform and its ancestors still exist,
    // so a wrong teardown order breaks this destructor as well as the expected log.
    ~Remains() override { g_lifetimeEvents.push_back(GetTransform().Path() + "." + Label); }
    static void Reflect(engine::TypeBuilder<Remains>& t) { t.Field("Label", &Remains::Label); }
};
ENGINE_REGISTER_COMPONENT(Remains, "LifetimeRemains");

// Records its steps as "name:Step" and runs the hooks it is given.
class Hooked : public engine::Component {
public:
    std::function<void(Hooked&)> onDisable;
    std::function<void(Hooked&)> onDestroy;

    void OnCreate() override { Record("Create"); }
    void OnDisable() override {
        Record("Disable");
        if (onDisable) {
            onDisable(*this);
        }
    }
    void OnDestroy() override {
        Record("Destroy");
        if (onDestroy) {
            onDestroy(*this);
        }
    }

private:
    void Record(const char* step) { g_lifetimeEvents.push_back(GetGameObject().Name() + ":" + step); }
};

void AddRemains(GameObject& object) {
    object.AddComponent<Remains>().Label = "a";
    object.AddComponent<Remains>().Label = "b";
}

TEST(Teardown, ChildrenGoBeforeParentsAndComponentsInReverseWithTheTransformLast) {
    enum class Way { DestroyedInAFrame, WorldDestroyed, TemplateAtWorldDestruction };
    // Each pass must give the same log, whether the tree dies in a step, with its world, or as a
    // detached copy that is still held when the world goes.
    for (Way way : {Way::DestroyedInAFrame, Way::WorldDestroyed, Way::TemplateAtWorldDestruction}) {
        g_lifetimeEvents.clear();
        {
            World world;
            GameObject& parent = world.CreateGameObject("P");
            AddRemains(parent);
            AddRemains(world.CreateGameObject("C", &parent.GetTransform()));
            if (way == Way::DestroyedInAFrame) {
                world.Destroy(parent);
                world.Step(1.0f / 60);
            } else if (way == Way::TemplateAtWorldDestruction) {
                engine::RemapTable remap;
                // The original is destroyed and its entries are cleared, so what is compared below
                // comes from the detached copy, which dies at the closing brace with the world.
                world.CopyDetached(parent, true, remap);
                world.Destroy(parent);
                world.Step(1.0f / 60);
                g_lifetimeEvents.clear();
            }
        }
        // Compared outside the world's scope so that entries from its destructor count. Labels
        // were added as a then b, so reverse order gives b first, and child C comes before P.
        EXPECT_EQ(g_lifetimeEvents, (Events{"P/C.b", "P/C.a", "P.b", "P.a"})) << static_cast<int>(way);
    }
}

class DyingTree : public ::testing::Test {
protected:
    void SetUp() override { g_lifetimeEvents.clear(); }
    long Count(const std::string& event) const {
        return std::count(g_lifetimeEvents.begin(), g_lifetimeEvents.end(), event);
    }

    World world;
};

TEST_F(DyingTree, WhatADyingObjectAddsToItselfDiesWithIt) {
    enum class When { OnDisable, OnDestroy };
    for (When when : {When::OnDisable, When::OnDestroy}) {
        g_lifetimeEvents.clear();
        // Taken anew in each pass because both passes share the fixture's world.
        const std::size_t before = world.LiveObjectCount();
        GameObject& dying = world.CreateGameObject("dying");
        GameObject& mover = world.CreateGameObject("mover");
        mover.AddComponent<Hooked>();
        std::vector<Handle<engine::Object>> added;
        auto grow = [&](Hooked& self) {
            GameObject& object = self.GetGameObject();
            // Enough components to move the object's list to new storage.
            for (int i = 0; i < 8; ++i) {
                added.emplace_back(&object.AddComponent<Hooked>());
            }
            GameObject& child = world.CreateGameObject("child", &object.GetTransform());
            child.AddComponent<Hooked>();
            added.emplace_back(&child);
            // The mover starts as a separate root and joins the tree while it is dying, so it must
            // be disabled and destroyed with it.
            mover.GetTransform().SetParent(&object.GetTransform());
            added.emplace_back(&mover);
            // Clearing the hooks has to stay last: one of them holds the running copy of this
            // lambda, and its captures go with it. Only the parameter is used from here on.
            self.onDisable = nullptr;
            self.onDestroy = nullptr;
        };
        Hooked& hooked = dying.AddComponent<Hooked>();
        (when == When::OnDisable ? hooked.onDisable : hooked.onDestroy) = grow;
        world.Destroy(dying);
        world.Step(1.0f / 60);

        EXPECT_EQ(world.LiveObjectCount(), before);
        for (const auto& handle : added) {
            EXPECT_FALSE(handle);
        }
        // Every component whose creation step ran got its destruction step too.
        EXPECT_EQ(Count("dying:Create"), 9);
        EXPECT_EQ(Count("dying:Destroy"), 9);
        EXPECT_EQ(Count("child:Create"), 1);
        EXPECT_EQ(Count("child:Destroy"), 1);
        EXPECT_EQ(Count("mover:Disable"), 1);
        EXPECT_EQ(Count("mover:Destroy"), 1);
        EXPECT_TRUE(world.RootObjects().empty());
    }
}

TEST_F(DyingTree, AChildTakenOutOfADyingTreeStillGoesAndLeavesItsNewParent) {
    GameObject& keeper = world.CreateGameObject("keeper");
    GameObject& dying = world.CreateGameObject("dying");
    GameObject& child = world.CreateGameObject("child", &dying.GetTransform());
    Handle<GameObject> childHandle(child);
    dying.AddComponent<Hooked>().onDestroy = [&](Hooked&) {
        // Runs when the parent's destruction has already begun, so moving the child to a living
        // parent comes too late to save it.
        child.GetTransform().SetParent(&keeper.GetTransform());
    };
    world.Destroy(dying);
    world.Step(1.0f / 60);
    EXPECT_FALSE(childHandle);
    // The keeper must not be left with an entry for the freed child.
    EXPECT_EQ(keeper.GetTransform().ChildCount(), 0);
}

TEST(Teardown, DeepChainsAreSwitchedAndFreedWithoutExhaustingTheStack) {
    constexpr int kDepth = 50000;
    World world;
    engine::Transform* leaf = nullptr;
    for (int i = 0; i < kDepth; ++i) {
        // The first object gets a null parent and becomes the root; each later one hangs below the
        // previous, giving a single chain.
        leaf = &world.CreateGameObject("n", leaf).GetTransform();
    }
    GameObject& root = leaf->Root()->GetGameObject();
    leaf->GetGameObject().AddComponent<Remains>().Label = "leaf";
    root.SetActive(false);
    EXPECT_FALSE(leaf->GetGameObject().ActiveInHierarchy());
    root.SetActive(true);
    EXPECT_TRUE(leaf->GetGameObject().ActiveInHierarchy());
    g_lifetimeEvents.clear();
    world.Destroy(root);
    world.Step(1.0f / 60);
    EXPECT_EQ(world.LiveObjectCount(), 0u);
    // Only the leaf carries a logging component. The assertion stops the test here if the log is
    // empty, since the next line reads its first entry.
    ASSERT_EQ(g_lifetimeEvents.size(), 1u);
    // The path has 50000 one-letter names and 49999 separators, 99999 characters, and ".leaf" adds
    // 5 for 100004.
    EXPECT_EQ(g_lifetimeEvents[0].size(), std::size_t{kDepth} * 2 - 1 + std::string(".leaf").size());
}

TEST(CurrentWorld, IsTheNewestLiveWorldWhateverOrderWorldsGoIn) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    EXPECT_EQ(World::TryCurrent(), b.get());
    a.reset();
    // Destroying an older world must not disturb the newer one's place as current.
    EXPECT_EQ(World::TryCurrent(), b.get());
    auto c = std::make_unique<World>();
    EXPECT_EQ(World::TryCurrent(), c.get());
    c.reset();
    // With c gone the link falls back to b, the newest world still alive.
    EXPECT_EQ(World::TryCurrent(), b.get());
    b.reset();
    EXPECT_EQ(World::TryCurrent(), nullptr);
}

#ifndef NDEBUG
TEST(CheckedDereference, NamesWhatWasMissing) {
    // The threadsafe style runs the test binary again for each death check, so the child process
    // repeats this test from its start up to that statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Declared outside the block so that it outlives the world and refers to a transform that is
    // gone, unlike the default-built handle below, which must report a different message.
    Handle<engine::Transform> destroyed;
    {
        World world;
        destroyed = world.CreateGameObject("gone").GetTransform();
    }
    EXPECT_DEATH(destroyed->Path(), "Handle<Transform>.*destroyed");
    EXPECT_DEATH((void)*Handle<GameObject>(), "Handle<GameObject>.*never set");
    EXPECT_DEATH(World::Current(), "no live world");
}
#endif

} // namespace
