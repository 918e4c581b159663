/*
 * Tests the object pools against a real world whose content is written to a temporary folder. A
 * pool is filled with inactive clones of a template that are parked under its own root; getting an
 * object activates a free one or clones another, and recovering parks it again. The tests check
 * this cycle through object state, pool size and the exact log lines. They also cover objects that
 * were destroyed, moved, or not made by a pool.
 */
#include "framework/pool/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/core/Singleton.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::LogLevel;
using Zor::Pool::PoolManager;

const std::string kSpark = "Fx/Spark";

class Pools : public ::testing::Test {
protected:
    // The template and scene are written before the world is built on that folder, which is why
    // the world is a pointer filled in here and not a plain member.
    Pools() {
        // Position, rotation and scale all differ from the defaults, so a test can tell which of
        // them parking resets.
        folder.Write("resources/Fx/Spark.json",
                     R"({"name": "Spark", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
                         "children": [{"name": "Glow"}]})");
        folder.Write("scenes/Next.json", R"({"objects": [{"name": "Ground"}]})");
        world = std::make_unique<engine::World>(engine::WorldSettings{.contentDir = folder.Path()});
        pools = &Zor::Singleton<PoolManager>::Instance();
        // Discards what start-up logged, so a test can demand an empty log.
        log.Clear();
    }
    std::size_t Size(const std::string& name) { return pools->GetAllObjs(name).size(); }
    // Pool names hold '/', which Transform::Find reads as a path.
    static engine::Transform* PoolRootOf(const PoolManager& manager, const std::string& name) {
        // Compares the names of the direct children instead of using Find, and yields null when
        // the pool has no root.
        for (engine::Transform* child : manager.Root()->Children()) {
            if (child->GetGameObject().Name() == "[Pool] " + name) {
                return child;
            }
        }
        return nullptr;
    }
    // The pool must already exist, since the result is dereferenced unchecked.
    engine::Transform& PoolRoot(const std::string& name) { return *PoolRootOf(*pools, name); }

    // Declared first and so destroyed last: the content folder outlives the world that uses it.
    topple::test::TempFolder folder;
    std::unique_ptr<engine::World> world;
    engine::LogCapture log;
    PoolManager* pools = nullptr;
};

TEST_F(Pools, ThePoolTreeHangsUnderTheService) {
    pools->InitPool(kSpark, 2);
    EXPECT_EQ(pools->Root()->GetGameObject().Name(), "[PoolManager]");
    EXPECT_EQ(pools->Root()->Parent(), &pools->GetTransform());
    EXPECT_EQ(pools->GetGameObject().Name(), "[Singleton] - PoolManager");
    ASSERT_NE(PoolRootOf(*pools, kSpark), nullptr);
    engine::Transform& root = PoolRoot(kSpark);
    ASSERT_EQ(root.ChildCount(), 2);
    for (const auto& object : pools->GetAllObjs(kSpark)) {
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_EQ(object->GetTransform().Parent(), &root);
        // The template sits at (1, 2, 3), so a zero position shows that parking has reset it.
        EXPECT_EQ(object->GetTransform().LocalPosition(), glm::vec3(0.0f));
    }
    EXPECT_TRUE(pools->HasPool(kSpark));
    EXPECT_FALSE(pools->HasPool("Fx/Other"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Pools, AnUnknownNameMakesAPoolOfOneAndGrowsByOne) {
    GameObject* first = pools->GetObject(kSpark);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[PoolManager] - Pool \"Fx/Spark\" doesn't exist. Register a new "
                                       "\"Fx/Spark\" pool with initial size 1."});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(Size(kSpark), 1u);
    // The only object is still in use, so the pool clones a second one. The pool exists by now, so
    // the warning count stays at 1.
    GameObject* second = pools->GetObject(kSpark);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_EQ(Size(kSpark), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(Pools, AskingPastTheInitialSizeClonesOneAtATime) {
    struct Case {
        int initialSize;
        int asked;
        std::size_t size;
    };
    // With an initial size of 3, a fourth request adds one clone, while two requests leave the
    // size at 3. Size 0 still creates the pool and its root.
    for (const Case& c : {Case{3, 4, 4}, Case{3, 2, 3}, Case{0, 1, 1}, Case{0, 0, 0}}) {
        const std::string name = kSpark;
        // Each case gets its own manager, so the same pool name can be used again without the
        // "already exists" warning.
        PoolManager& fresh = world->CreateGameObject("pools").AddComponent<PoolManager>();
        fresh.InitPool(name, c.initialSize);
        for (int i = 0; i < c.asked; ++i) {
            EXPECT_NE(fresh.GetObject(name), nullptr);
        }
        EXPECT_EQ(fresh.GetAllObjs(name).size(), c.size) << c.initialSize << " then " << c.asked;
        EXPECT_NE(PoolRootOf(fresh, name), nullptr);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Pools, ADeactivatedObjectIsFreeWhereverItIs) {
    pools->InitPool(kSpark, 1);
    GameObject* object = pools->GetObject(kSpark);
    GameObject& holder = world->CreateGameObject("holder");
    object->GetTransform().SetParent(&holder.GetTransform());
    // Being inactive is all that makes an object free. It is handed out again from under the
    // holder and is not moved back to the pool root.
    object->SetActive(false);
    EXPECT_EQ(pools->GetObject(kSpark), object);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(object->GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(Size(kSpark), 1u);
}

TEST_F(Pools, RecoveringParksEveryObjectAndKeepsItsRotationAndScale) {
    pools->InitPool(kSpark, 2);
    GameObject& holder = world->CreateGameObject("holder");
    holder.GetTransform().SetPosition({5, 0, 0});
    std::vector<GameObject*> out;
    // Takes three from a pool of two, so the object cloned on demand has to be recovered like the
    // others.
    for (int i = 0; i < 3; ++i) {
        GameObject* object = pools->GetObject(kSpark);
        object->GetTransform().SetParent(&holder.GetTransform());
        object->GetTransform().SetLocalPosition({1, 1, 1});
        out.push_back(object);
    }
    const glm::quat rotation = out[0]->GetTransform().LocalRotation();
    // Parked before the rest, so RecoverAllPools also meets an object that is already back.
    pools->RecoverObject(*out[1]);
    EXPECT_FALSE(out[1]->ActiveSelf());
    pools->RecoverAllPools();
    for (GameObject* object : out) {
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_EQ(object->GetTransform().Parent(), &PoolRoot(kSpark));
        EXPECT_EQ(object->GetTransform().LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(2.0f));
    }
    EXPECT_EQ(out[0]->GetTransform().LocalRotation(), rotation);
    // The first object in the pool is free again and is handed out first.
    EXPECT_EQ(pools->GetObject(kSpark), out[0]);
    pools->RecoverObject(*out[0]);
    // Recovering an object that is already parked must stay silent.
    pools->RecoverObject(*out[0]);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Pools, ASecondInitKeepsTheFirstPool) {
    pools->InitPool(kSpark, 2);
    // The requested size 5 is ignored as a whole: the pool is not topped up and stays at 2.
    pools->InitPool(kSpark, 5);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "[PoolManager] - Pool \"Fx/Spark\" already exists. Don't need to register it again."});
    EXPECT_EQ(Size(kSpark), 2u);
}

TEST_F(Pools, TakingBackAnObjectNoPoolMadeChangesNothing) {
    // Cloned from the pool's own template but by the world, so a matching name is not enough to be
    // taken back.
    GameObject& stranger = world->Clone(*world->Resources().Load(kSpark));
    pools->RecoverObject(stranger);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"this recovery obj = Spark (GameObject) doesn't register"});
    EXPECT_TRUE(stranger.ActiveSelf());
    EXPECT_EQ(stranger.GetTransform().Parent(), nullptr);
}

TEST_F(Pools, ADestroyedCloneIsDroppedAndNeverHandedOut) {
    pools->InitPool(kSpark, 3);
    const std::vector<engine::Handle<GameObject>> clones = pools->GetAllObjs(kSpark);
    // The first clone is destroyed and a step passes; the second is destroyed with no step in
    // between. The pool has to recognise both as gone, which leaves one of three.
    world->Destroy(*clones[0]);
    world->Step(0.01f);
    world->Destroy(*clones[1]);
    GameObject* given = pools->GetObject(kSpark);
    EXPECT_EQ(given, clones[2].Get());
    EXPECT_EQ(Size(kSpark), 1u);
    pools->RecoverAllPools();
    world->Step(0.01f);
    EXPECT_EQ(pools->GetObject(kSpark), clones[2].Get());
    // The surviving clone was handed out on the line before, so this call has to make a new one
    // and the size becomes 2.
    EXPECT_NE(pools->GetObject(kSpark), nullptr);
    EXPECT_EQ(Size(kSpark), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Pools, PooledObjectsSurviveASceneLoad) {
    pools->InitPool(kSpark, 1);
    // The handle tests false once its object is destroyed, so it can tell after the load whether
    // the object survived.
    const engine::Handle<GameObject> given(pools->GetObject(kSpark));
    pools->RecoverAllPools();
    ASSERT_TRUE(world->LoadSceneNow("Next"));
    EXPECT_TRUE(given);
    EXPECT_EQ(&Zor::Singleton<PoolManager>::Instance(), pools);
    EXPECT_EQ(pools->GetObject(kSpark), given.Get());
}

TEST_F(Pools, AMissingTemplateGivesNoObject) {
    // The pool is registered even though its template cannot be loaded; it stays empty and gives
    // null.
    pools->InitPool("Fx/Missing", 2);
    EXPECT_EQ(pools->GetObject("Fx/Missing"), nullptr);
    EXPECT_TRUE(pools->HasPool("Fx/Missing"));
    EXPECT_EQ(Size("Fx/Missing"), 0u);
    EXPECT_GE(log.Count(LogLevel::Error), 1);
}

TEST_F(Pools, SetObjectParksWithoutAdopting) {
    pools->InitPool(kSpark, 1);
    GameObject& stranger = world->CreateGameObject("stranger");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Parks the stranger under the pool root but does not add it to the pool, so the size stays 1.
    pools->SetObject(kSpark, stranger);
#pragma GCC diagnostic pop
    EXPECT_EQ(stranger.GetTransform().Parent(), &PoolRoot(kSpark));
    EXPECT_FALSE(stranger.ActiveSelf());
    EXPECT_EQ(Size(kSpark), 1u);
    EXPECT_NE(pools->GetObject(kSpark), &stranger);
    // The pool's one clone is already out by now. A second one is made although the inactive
    // stranger hangs under the same root.
    EXPECT_NE(pools->GetObject(kSpark), &stranger);
}

} // namespace
