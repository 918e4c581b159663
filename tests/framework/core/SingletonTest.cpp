/*
 * Checks how long a service reached through Singleton lives: the first Instance call makes it, a
 * scene load keeps it, and destroying or removing it lets the next Instance call make another.
 * Each world has a service of its own, and Has answers for the current world without making one.
 * Making a service logs one Info line, so the tests count those lines to tell a new service from a
 * reused one.
 */
#include "framework/core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/Destroyable.h"
#include "framework/event/EventManager.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using engine::LogLevel;
using Zor::Singleton;
using Zor::Event::EventManager;

const std::string kSetUp = "[Singleton] - \"EventManager\" has set up.";

// The constructor body runs after the members are initialised, so the scene file is written before
// the world that reads from its folder is made, and the log capture already exists by then.
class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        folder.Write("scenes/Next.json", R"({"objects": [{"name": "Ground"}]})");
        world = std::make_unique<engine::World>(engine::WorldSettings{.contentDir = folder.Path()});
    }

    // Members are destroyed in reverse, so the content folder outlives the world that uses it.
    topple::test::TempFolder folder;
    std::unique_ptr<engine::World> world;
    engine::LogCapture log;
};

TEST_F(SingletonTest, FirstReadMakesTheServiceOnARootObjectOfItsOwn) {
    EXPECT_FALSE(Singleton<EventManager>::Has());
    EventManager& bus = Singleton<EventManager>::Instance();
    EXPECT_EQ(&Singleton<EventManager>::Instance(), &bus);
    EXPECT_TRUE(Singleton<EventManager>::Has());
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{kSetUp});
    engine::GameObject& object = bus.GetGameObject();
    EXPECT_EQ(object.Name(), "[Singleton] - EventManager");
    EXPECT_EQ(object.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(object.ActiveSelf());
}

TEST_F(SingletonTest, ASceneLoadKeepsTheService) {
    EventManager& bus = Singleton<EventManager>::Instance();
    ASSERT_TRUE(world->LoadSceneNow("Next"));
    EXPECT_EQ(&Singleton<EventManager>::Instance(), &bus);
    // An equal address alone could also belong to a new object in the same memory; a single set-up
    // line rules that out.
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
}

TEST_F(SingletonTest, ADestroyedServiceIsMadeAgain) {
    EventManager& first = Singleton<EventManager>::Instance();
    world->Destroy(first.GetGameObject());
    // The service is gone once the frame has been stepped. From here on the first reference
    // dangles, so the second service is checked by name and by log, not against the first one's
    // address.
    world->Step(0.01f);
    EXPECT_FALSE(Singleton<EventManager>::Has());
    EventManager& second = Singleton<EventManager>::Instance();
    EXPECT_EQ(second.GetGameObject().Name(), "[Singleton] - EventManager");
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{kSetUp, kSetUp}));
}

TEST_F(SingletonTest, RemoveForgetsAtOnceAndDestroysAtTheEndOfTheFrame) {
    EventManager& first = Singleton<EventManager>::Instance();
    const engine::Handle<EventManager> handle(first);
    Singleton<EventManager>::Remove();
    EXPECT_FALSE(Singleton<EventManager>::Has());
    // The handle still finds the object although Singleton has forgotten it; only the step ends
    // its life.
    EXPECT_TRUE(handle);
    world->Step(0.01f);
    EXPECT_FALSE(handle);
    // With no service left, Remove does nothing. The count of one shows that it doesn't make a
    // service just to remove it.
    Singleton<EventManager>::Remove();
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
}

TEST_F(SingletonTest, AServiceOfAnEarlierWorldReadsAsMissing) {
    Singleton<EventManager>::Instance();
    // The fixture's world goes first, so that the next one is the only world alive when Has is
    // asked.
    world.reset();
    engine::World next;
    EXPECT_FALSE(Singleton<EventManager>::Has());
    EXPECT_EQ(&Singleton<EventManager>::Instance().GetGameObject().GetWorld(), &next);
}

// Worlds here are destroyed newest first, the order in which each older one is current again.
TEST(SingletonWorlds, EachLiveWorldKeepsItsOwnService) {
    engine::LogCapture log;
    engine::World older;
    EventManager& first = Singleton<EventManager>::Instance();
    {
        engine::World newer;
        EXPECT_FALSE(Singleton<EventManager>::Has());
        EventManager& second = Singleton<EventManager>::Instance();
        EXPECT_NE(&second, &first);
        EXPECT_EQ(&second.GetGameObject().GetWorld(), &newer);
        EXPECT_EQ(&Singleton<EventManager>::Instance(), &second);
        // Removes the newer world's service only; the older one is found again after this block.
        Singleton<EventManager>::Remove();
        EXPECT_FALSE(Singleton<EventManager>::Has());
    }
    EXPECT_TRUE(Singleton<EventManager>::Has());
    EXPECT_EQ(&Singleton<EventManager>::Instance(), &first);
    // One line per world: returning to the older world made nothing new.
    EXPECT_EQ(log.Count(LogLevel::Info), 2);
}

// The new world takes the old one's address, so no comparison of world pointers can tell them apart.
TEST(SingletonWorlds, AWorldMadeWhereADestroyedOneWasMakesItsOwnService) {
    engine::LogCapture log;
    // An optional holds its value in its own storage, so emplacing again after a reset builds the
    // second world at the same address. The assertion below confirms it.
    std::optional<engine::World> world;
    world.emplace();
    const engine::World* const place = &*world;
    Singleton<EventManager>::Instance();
    world.reset();
    world.emplace();
    ASSERT_EQ(&*world, place);
    EXPECT_FALSE(Singleton<EventManager>::Has());
    EXPECT_EQ(&Singleton<EventManager>::Instance().GetGameObject().GetWorld(), place);
    EXPECT_EQ(log.Count(LogLevel::Info), 2);
}

// The counter lives on the stack, so Destroy may only call its virtual method and must not free
// it. A null pointer is accepted and skipped.
TEST(Destroyable, DestroysWhatIsGivenAndIgnoresNothing) {
    struct Counter : Zor::IDestroyable {
        int destroyed = 0;
        void Destroy() override { ++destroyed; }
    } counter;
    Zor::Utils::Destroyable::Destroy(nullptr);
    Zor::Utils::Destroyable::Destroy(&counter);
    EXPECT_EQ(counter.destroyed, 1);
}

} // namespace
