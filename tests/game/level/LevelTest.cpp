/*
 * Tests the two kinds of level, a book whose pages fall onto the player and a runner whose pages
 * tip over along the track, together with the obstacles, finish line and movers used in them. The
 * fixtures feed JSON level descriptions to a game world, store level 2 and then add the manager,
 * which builds the matching level. Tests start play, let game time pass and look at page angles,
 * at what is switched on, and at the landing and hit events caught by a log. Smaller tests place
 * single components in a world by hand.
 */
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "framework/core/Singleton.h"
#include "framework/event/EventManager.h"
#include "game/flow/EGameEventTypes.h"
#include "game/level/BookLevel.h"
#include "game/level/FinishLine.h"
#include "game/level/MoveForward.h"
#include "game/level/Obstacle.h"
#include "game/level/RunnerLevel.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using GS = MainGameManager::GAME_STATE;
using Zor::Singleton;

// A page with one obstacle, plus one on an inactive child that the page never sees.
constexpr const char* kPage = R"({"name": "Page", "components": [{"type": "BookPage"}], "children": [
    {"name": "Spike", "components": [{"type": "Obstacle"}, {"type": "BoxCollider", "fields": {"IsTrigger": true}}]},
    {"name": "Hidden", "active": false, "children": [
        {"name": "Spike", "components": [{"type": "Obstacle"}, {"type": "BoxCollider", "fields": {"IsTrigger": true}}]}]}]})";

// Four page templates, one of them inactive, so three should be found. The final page has a
// rotation of its own, which lets a test see that it is left alone. The two navigation points lie
// on opposite sides of x = 0, so a random position can be traced back to its point.
constexpr const char* kBook = R"({"name": "BookLevel_2", "components": [
    {"type": "BookLevel", "fields": {"m_pageRoot": {"ref": "root"}, "m_finalPage": {"ref": "final"},
                                     "m_aiNavPositionTransform": [{"ref": "navA"}, {"ref": "navB"}]}}],
  "children": [
    {"name": "PageRoot", "id": "root", "children": [
        {"template": "Common/Page", "name": "Page0"}, {"template": "Common/Page", "name": "Page1"},
        {"template": "Common/Page", "name": "Skipped", "active": false}, {"template": "Common/Page", "name": "Page2"},
        {"name": "Final", "id": "final", "rotation": [10, 0, 0]}]},
    {"name": "NavA", "id": "navA", "position": [4, 0, 4]}, {"name": "NavB", "id": "navB", "position": [-4, 0, 8]}]})";

// The pages stand at uneven places, left and right of the track, so a level that restacked them as
// the book does would be noticed.
constexpr const char* kRunner =
    R"({"name": "RunnerLevel_2", "components": [{"type": "RunnerLevel"}], "children": [
    {"template": "Common/Page", "name": "Page0", "position": [3, 0, 10]}, {"template": "Common/Page", "name": "Page1", "position": [-3, 0, 20]},
    {"template": "Common/Page", "name": "Page2", "position": [3, 0, 30]}, {"template": "Common/Page", "name": "Page3", "position": [-3, 0, 40]}]})";

// Records when the landing and hit events go out, in seconds of game time.
class EventLog {
public:
    // Subscribes one handler to both events and sorts them by the captured id. The handler also
    // captures this, so a log must stay where it was built and not be copied or moved.
    EventLog() {
        for (int id :
             {static_cast<int>(MainGame_OnLandingFinish), static_cast<int>(MainGame_OnHitByObstacle)}) {
            listener.ListenForEvent(id, [this, id](const std::any& payload) {
                (id == MainGame_OnLandingFinish ? landings : hits)
                    .push_back(static_cast<float>(engine::Time::Now()));
                if (id == MainGame_OnLandingFinish) {
                    // The landing event has to carry a bool; any other payload, or none, makes
                    // any_cast throw.
                    EXPECT_TRUE(std::any_cast<bool>(payload));
                }
                // An empty result: the log listens in without giving an answer to the sender.
                return std::optional<Zor::Event::EventResult>();
            });
        }
    }
    std::vector<float> landings;
    std::vector<float> hits;
    // Declared after the two vectors, so it is destroyed before them; its handlers write into
    // both.
    Zor::Event::EventListener listener;
};

class BookLevelTest : public ::testing::Test {
protected:
    topple::test::GameWorld game{{"resources/Common/Page.json", kPage},
                                 {"resources/BookLevel/BookLevel_2.json", kBook}};
    // The comma expression exists for its side effect: as a member initialiser it stores level 2
    // before the next member adds the manager, which reads the level while building. Moving it
    // below manager would build another level.
    bool stored = (game.World().GetStore().SetInt("LEVEL_DATA_KEY", 2), true);
    MainGameManager& manager = game.AddManager();
    BookLevel& level = *manager.CurrentBookLevel();
    // Comes after the manager, so it records from a level that is already built.
    EventLog events;

    BookPage& Page(int i) { return *level.Pages()[static_cast<std::size_t>(i)]; }
    // Degrees page i has turned from its rest (about x, toward -135).
    float Turned(int i) {
        return engine::math::Angle(glm::quat(1, 0, 0, 0), Page(i).GetTransform().LocalRotation());
    }
    // A page can hurt when both its obstacle and its collider are enabled. The first of each is
    // enough here, since a test page has a single obstacle in its lists.
    bool Live(int i) { return Page(i).Obstacles()[0]->Enabled() && Page(i).Colliders()[0]->Enabled(); }
    // Returns the game time at which the first page begins to fall, to be subtracted from the
    // times in the event log.
    float Start() {
        manager.OnStartButtonClick();
        level.StartGame();
        return static_cast<float>(engine::Time::Now());
    }
};

TEST_F(BookLevelTest, PagesStackInTreeOrderAndFallOneAfterAnotherUntilTheLanding) {
    ASSERT_EQ(level.Pages().size(), 3u) << "an inactive page is left out";
    const engine::Transform& final = level.m_finalPage->GetTransform();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Page(i).GetTransform().LocalPosition(), glm::vec3(0, 0, 0.2f * static_cast<float>(i)));
        EXPECT_EQ(Page(i).Obstacles().size(), 1u) << "nor is an obstacle under an inactive child";
        EXPECT_FALSE(Live(i));
    }
    // The final page takes the next place in the stack: three pages at 0, 0.2 and 0.4 put it at
    // 0.6.
    EXPECT_EQ(final.LocalPosition(), glm::vec3(0, 0, 0.6f));
    const glm::quat finalRotation = final.LocalRotation();

    const float start = Start();
    // Starting moves just the first page: it leaves the stack along z for a height of 0.2, while
    // the second still rests in its place.
    EXPECT_EQ(Page(1).GetTransform().LocalPosition(), glm::vec3(0, 0, 0.2f));
    EXPECT_EQ(Page(0).GetTransform().LocalPosition(), glm::vec3(0, 0.2f, 0));
    EXPECT_TRUE(Live(0));
    game.Seconds(2.5f);
    // Half of a five-second fall: 135 * 2.5 / 5 = 67.5 degrees.
    EXPECT_NEAR(Turned(0), 67.5f, 0.5f) << "linear";
    // Brings the total to 5.05 seconds, just past the first page's fall, so the handover to the
    // second has happened.
    game.Seconds(2.55f);
    EXPECT_FALSE(Live(0));
    EXPECT_TRUE(Live(1));
    EXPECT_NEAR(Turned(0), 135.0f, 1e-2f);
    // The second page rises to 0.2 * 2 = 0.4, where the first rose to 0.2 * 1.
    EXPECT_EQ(Page(1).GetTransform().LocalPosition(), glm::vec3(0, 0.4f, 0))
        << "lifted by its place counted from 1";
    game.Seconds(10.0f);
    ASSERT_EQ(events.landings.size(), 1u);
    // Three pages of five seconds each give 15. The tolerance is one and a half frames at 60 per
    // second, as the handovers fall on frame borders.
    EXPECT_NEAR(events.landings[0] - start, 15.0f, 1.5f / 60.0f);
    EXPECT_EQ(manager.GameState(), GS::END);
    EXPECT_FALSE(Live(2));
    EXPECT_EQ(final.LocalRotation(), finalRotation) << "the final page never moves";
    EXPECT_EQ(final.LocalPosition(), glm::vec3(0, 0, 0.6f));
}

TEST_F(BookLevelTest, AHitEndsTheChainWithThatPageStillLive) {
    const float start = Start();
    // Seven seconds in, the second page is two seconds into its fall, which runs from 5 to 10.
    game.Seconds(7.0f);
    Singleton<Zor::Event::EventManager>::Instance().SendEvent(MainGame_OnHitByObstacle);
    EXPECT_EQ(manager.GameState(), GS::DEAD);
    // Runs on to 20 seconds, well past the 15 at which an unbroken chain would have landed, so the
    // empty landing list below means the chain really stopped.
    game.Seconds(13.0f);
    EXPECT_NEAR(Turned(1), 135.0f, 1e-2f) << "the falling page finishes its turn";
    EXPECT_TRUE(Live(1));
    EXPECT_EQ(Turned(2), 0.0f);
    EXPECT_FALSE(Live(2));
    EXPECT_TRUE(events.landings.empty());
    EXPECT_NEAR(events.hits[0] - start, 7.0f, 0.02f);
}

TEST_F(BookLevelTest, TheOpeningTipsThePageRootOpenThenHandsBack) {
    EXPECT_TRUE(manager.ShowOpeningPending());
    level.ShowOpening();
    // The opening lasts two seconds: it is still pending at 1.95 and done at 2.05.
    game.Seconds(1.95f);
    EXPECT_TRUE(manager.ShowOpeningPending());
    game.Seconds(0.1f);
    EXPECT_FALSE(manager.ShowOpeningPending());
    EXPECT_NEAR(level.m_pageRoot->GetTransform().LocalEulerAngles().x, 45.0f, 1e-3f);
}

TEST_F(BookLevelTest, RandomPositionsStayNearANavigationPoint) {
    bool seen[2][2][2] = {};
    // Two points with two offsets on each of two axes make eight outcomes. With equal chances, 200
    // draws miss one of them about twice in a hundred billion runs.
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = level.GetRandomPos();
        // The offsets move x by at most 1, so results near the first point have x of 3 or 4 and
        // those near the second -5 or -4; the sign tells them apart.
        const int point = p.x > 0.0f ? 0 : 1;
        const glm::vec3 offset = p - (point == 0 ? glm::vec3(4, 0, 4) : glm::vec3(-4, 0, 8));
        ASSERT_TRUE((offset.x == -1.0f || offset.x == 0.0f) && (offset.z == -1.0f || offset.z == 0.0f) &&
                    offset.y == 0.0f)
            << offset.x << "," << offset.z;
        // The comparisons serve as indices: 1 for an offset of 0, and 0 for an offset of -1.
        seen[point][offset.x == 0.0f][offset.z == 0.0f] = true;
    }
    for (const auto& point : seen) {
        for (const auto& x : point) {
            EXPECT_TRUE(x[0] && x[1]) << "every point and offset comes up";
        }
    }
}

TEST(EmptyBookLevelTest, WithoutPagesOrARootItReportsAtOnce) {
    topple::test::GameWorld game;
    MainGameManager& manager = game.AddManager();
    EventLog events;
    BookLevel& level = *manager.CurrentBookLevel();
    // No frame is run in this test, so both answers must come within the calls themselves. A level
    // that waited for a page that does not exist would leave the game stuck.
    level.ShowOpening();
    EXPECT_FALSE(manager.ShowOpeningPending());
    level.StartGame();
    EXPECT_EQ(events.landings.size(), 1u);
}

// Three pages whose single obstacle each has a look child, on a level that reveals them.
constexpr const char* kRevealPage = R"({"name": "Page", "components": [{"type": "BookPage"}], "children": [
    {"name": "Spike", "components": [{"type": "Obstacle"}, {"type": "BoxCollider", "fields": {"IsTrigger": true}}],
     "children": [{"name": "Look"}]}]})";

constexpr const char* kRevealBook =
    R"({"name": "BookLevel_3", "components": [{"type": "BookLevel"}, {"type": "PageReveal"}],
  "children": [{"template": "Common/Page", "name": "Page0"}, {"template": "Common/Page", "name": "Page1"},
               {"template": "Common/Page", "name": "Page2"}]})";

TEST(PageRevealTest, ShowsTheFallingPageAndTheNextOnceItHasSwungClear) {
    topple::test::GameWorld game{{"resources/Common/Page.json", kRevealPage},
                                 {"resources/BookLevel/BookLevel_3.json", kRevealBook}};
    game.World().GetStore().SetInt("LEVEL_DATA_KEY", 3);
    MainGameManager& manager = game.AddManager();
    BookLevel& level = *manager.CurrentBookLevel();
    const auto shown = [&] {
        std::vector<bool> out;
        for (const auto& page : level.Pages()) {
            // Asks the look child, not the obstacle above it, because showing and being live are
            // separate things.
            out.push_back(page->Obstacles()[0]->GetTransform().Children()[0]->GetGameObject().ActiveSelf());
        }
        return out;
    };
    game.Frame();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false})) << "nothing shows from the closed book";
    manager.OnStartButtonClick();
    level.StartGame();
    game.Seconds(0.5f);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "still covering the next page";
    game.Seconds(1.5f);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    game.Seconds(3.2f);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false})) << "a landed page is safe and plain";
    game.Seconds(1.5f);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true}));
}

class RunnerLevelTest : public ::testing::Test {
protected:
    topple::test::GameWorld game{{"resources/Common/Page.json", kPage},
                                 {"resources/RunnerLevel/RunnerLevel_2.json", kRunner}};
    // Stored before the manager is added, for the same reason as in the book fixture.
    bool stored = (game.World().GetStore().SetInt("LEVEL_DATA_KEY", 2), true);
    // The swipe controller makes the manager build a runner level; the book tests leave the
    // argument out.
    MainGameManager& manager = game.AddManager(Player::ControllerType::Swipe);
    RunnerLevel& level = *manager.CurrentRunnerLevel();
    EventLog events;

    // Runner pages tip about z, up to 90 degrees, where the book's turn about x.
    float Angle(int i) {
        return engine::math::DeltaAngle(
            0.0f, level.Pages()[static_cast<std::size_t>(i)]->GetTransform().LocalEulerAngles().z);
    }
};

TEST_F(RunnerLevelTest, PagesStayInPlaceAndFallInTurnWithASlowStart) {
    ASSERT_EQ(level.Pages().size(), 4u);
    EXPECT_EQ(level.Pages()[1]->GetTransform().LocalPosition(), glm::vec3(-3, 0, 20)) << "not restacked";
    manager.OnStartButtonClick();
    level.FallingPage();
    game.Seconds(2.5f);
    // Half the time gives (1/2)^4 = 1/16 of the 90 degrees, about 5.6.
    EXPECT_NEAR(Angle(0), 90.0f / 16.0f, 0.3f) << "quartic ease-in";
    for (int i = 0; i < 4; ++i) {
        // The first pass completes the 2.5 seconds already run to 5.05; the others add 5 each.
        // Each check so comes 0.05 seconds after a page has landed, when the next has just left
        // its rest.
        game.Seconds(i == 0 ? 2.55f : 5.0f);
        EXPECT_NEAR(Angle(i), 90.0f, 1e-3f) << i;
        if (i < 3) {
            EXPECT_GT(Angle(i + 1), 0.0f);
        }
    }
    // One past the last page, which marks that none is left to fall.
    EXPECT_EQ(level.CurrentFallingIndex(), 4);
    game.Seconds(10.0f);
    // In a runner level the finish line reports the landing, so running out of pages must leave
    // the game in play.
    EXPECT_TRUE(events.landings.empty()) << "the end of the pages is no event";
    EXPECT_EQ(manager.GameState(), GS::PLAYING);
}

// Sends a tagged player and an untagged prop through a lone obstacle and a finish line. The
// level's pages are never started here, so they serve at the end as the case of an obstacle that
// is switched off.
TEST_F(RunnerLevelTest, ObstaclesAndTheFinishLineReactOnlyToThePlayer) {
    engine::World& world = game.World();
    auto makeBox = [&](const char* name, const char* tag, glm::vec3 at) -> engine::GameObject& {
        engine::GameObject& object = world.CreateGameObject(name);
        object.SetTag(tag);
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::BoxCollider>();
        return object;
    };
    engine::GameObject& loose = makeBox("Loose", "Untagged", {0, 0, 100});
    loose.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    loose.AddComponent<Obstacle>();
    engine::GameObject& line = makeBox("Finish", "Untagged", {0, 0, 200});
    line.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto& finish = line.AddComponent<FinishLine>();
    engine::GameObject& player = makeBox("Player", "Player", {50, 0, 0});
    engine::GameObject& prop = makeBox("Prop", "Untagged", {-50, 0, 0});

    // Moves the object into the trigger for one frame and back home for another. Without the
    // second frame the trigger would not see it leave, and the next visit would not count as a new
    // entry.
    auto visit = [&](engine::GameObject& who, glm::vec3 at) {
        const glm::vec3 home = who.GetTransform().Position();
        who.GetTransform().SetPosition(at);
        game.Frame();
        who.GetTransform().SetPosition(home);
        game.Frame();
    };
    // Two rounds tell the two components apart: the obstacle answers both entries of the player,
    // the finish line just the first.
    for (int i = 0; i < 2; ++i) {
        visit(player, {0, 0, 100});
        visit(player, {0, 0, 200});
        visit(prop, {0, 0, 100});
        visit(prop, {0, 0, 200});
    }
    EXPECT_EQ(events.hits.size(), 2u) << "every entry of the player, none of the prop";
    EXPECT_EQ(events.landings.size(), 1u) << "the finish line reports once";
    EXPECT_TRUE(finish.IsTriggered());

    visit(player, level.Pages()[0]->Colliders()[0]->GetTransform().Position());
    EXPECT_EQ(events.hits.size(), 2u) << "a resting page's obstacle is off";
}

TEST(MoveForwardTest, InAGameSceneMoversStandStillUntilPlayStartsAndStopWhenItEnds) {
    topple::test::GameWorld game;
    MainGameManager& manager = game.AddManager(Player::ControllerType::Swipe);
    auto& mover = game.World().CreateGameObject("Car").AddComponent<MoveForward>();
    // The mover is switched on from the start, so what holds it back below is the state of the
    // game.
    mover.StartMove = true;
    const engine::Transform& car = mover.GetTransform();
    game.Seconds(20.0f);
    EXPECT_EQ(car.Position(), glm::vec3(0.0f)) << "however long the start screen waits";
    manager.OnStartButtonClick();
    game.Seconds(1.0f);
    EXPECT_NEAR(car.Position().z, 5.0f, 1e-3f);
    // Resetting ends play, and the car keeps the 5 units it gained in the one second of play.
    manager.OnResetButtonClick();
    game.Seconds(1.0f);
    EXPECT_NEAR(car.Position().z, 5.0f, 1e-3f);
}

TEST(MoveForwardTest, MoversSlideOnlyOnceStartedAlongTheirDirection) {
    struct Case {
        bool start;
        bool world;
        bool negative;
        float ratio;
        glm::vec3 perSecond;
    };
    // The expected paths follow from a speed of 5 units a second. A ratio of 2 gives 10 along the
    // world's z, and the negative flag turns 5 into -5.
    const Case cases[] = {
        {false, true, false, 1, {0, 0, 0}},
        {true, true, false, 2, {0, 0, 10}},
        {true, true, true, 1, {0, 0, -5}},
        {true, false, true, 1, {5, 0, 0}}, // its own forward; the negative flag is ignored
        {true, false, false, 1, {5, 0, 0}},
    };
    // A plain world without a game manager: here StartMove alone decides whether a mover runs.
    engine::World world;
    for (const Case& c : cases) {
        engine::GameObject& object = world.CreateGameObject("Car");
        // A quarter turn about y points the object's own forward along +x, so moving by its own
        // direction cannot be mistaken for moving along the world's z.
        object.GetTransform().SetEulerAngles({0, 90, 0});
        auto& mover = object.AddComponent<MoveForward>();
        mover.StartMove = c.start;
        mover.UseWorldDirection = c.world;
        mover.UseNegativeDirection = c.negative;
        mover.SpeedRatio = c.ratio;
        // Two frames of half a second make one second, so the distance moved equals the speed per
        // second.
        world.Run(2, 0.5f);
        const glm::vec3 moved = object.GetTransform().Position();
        EXPECT_NEAR(glm::length(moved - c.perSecond), 0.0f, 1e-4f) << c.world << c.negative << c.ratio;
        world.Destroy(object);
    }
    auto& other = world.CreateGameObject("Moved");
    auto& mover = world.CreateGameObject("Driver").AddComponent<MoveForward>();
    EXPECT_EQ(mover.m_objectTransform.Get(), &mover.GetTransform()) << "its own transform by default";
    // A mover can drive another object: the target travels while the driver's own transform stays
    // at the origin.
    mover.m_objectTransform = other.GetTransform();
    mover.StartMove = true;
    EXPECT_FLOAT_EQ(mover.GetSpeed(), 5.0f);
    world.Run(1, 1.0f);
    EXPECT_NEAR(other.GetTransform().Position().z, 5.0f, 1e-5f);
    EXPECT_EQ(mover.GetTransform().Position(), glm::vec3(0.0f));
}

} // namespace
