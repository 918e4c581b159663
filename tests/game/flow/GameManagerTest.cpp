/*
 * Drives MainGameManager through its states by sending game events and reads the outcome from the
 * manager, the store, the cameras and the windows. SceneTest opens the repository's scenes
 * directly, while MissingLevelTest uses GameWorld's small temporary content to leave templates out
 * or break them. The manager, the UI manager and the event manager are reached through static
 * accessors, so the tests keep to one world at a time.
 */
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Tweens.h"
#include "framework/core/Singleton.h"
#include "framework/event/EventManager.h"
#include "game/flow/EGameEventTypes.h"
#include "game/flow/MainGameManager.h"
#include "tests/game/GameFixture.h"
#include "ui/MainGameUIMgr.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using GS = MainGameManager::GAME_STATE;
using Zor::Singleton;

// Handlers have run by the time this returns, which is why the tests check the new state right
// after it without stepping a frame.
void Send(int id) {
    Singleton<Zor::Event::EventManager>::Instance().SendEvent(id);
}

// A game scene of the repository's content opened on its own, without the boot.
class SceneTest : public ::testing::Test {
protected:
    // Can be called repeatedly in one test; each call destroys the previous world, so references
    // from an earlier call must not be used afterwards. A stored level of 0 writes nothing and so
    // covers a store without the key.
    MainGameManager& Open(const char* scene, std::int32_t storedLevel = 0, std::uint64_t seed = 1) {
        // The old world goes first. The assignment alone would construct the new one while the old
        // one, with its manager and windows, was still alive.
        world.reset();
        world = std::make_unique<engine::World>(
            engine::WorldSettings{.contentDir = topple::test::ContentDir(), .seed = seed});
        if (storedLevel > 0) {
            world->GetStore().SetInt("LEVEL_DATA_KEY", storedLevel);
        }
        // An empty replay, so the scene receives no input and only the events a test sends move it
        // on.
        world->GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
        EXPECT_TRUE(world->LoadSceneNow(scene));
        // The first frame starts the manager; after it the level is built and the state is INIT.
        world->Step(kStep);
        return *MainGameManager::Instance();
    }
    // Adding a half before the cut to int rounds to the nearest frame: 2.1 s gives 126 even if the
    // quotient comes out slightly below.
    void Seconds(float seconds) { world->Run(static_cast<int>(seconds / kStep + 0.5f), kStep); }
    // A window the UI manager does not know counts as not shown.
    bool Shown(const std::string& window) {
        const UIWindow* found = MainGameUIMgr::Instance()->GetUI(window);
        return found != nullptr && found->Actived();
    }
    // An unset handle counts as inactive too, so a ground expected to be off also passes when it
    // is not assigned.
    bool Active(const engine::Handle<engine::GameObject>& object) { return object && object->ActiveSelf(); }

    static constexpr float kStep = 1.0f / 60.0f;
    std::unique_ptr<engine::World> world;
};

TEST_F(SceneTest, TheStoredLevelChoosesTheTemplateAndTheGround) {
    struct Case {
        std::int32_t stored;
        std::int32_t built;
        bool snow;
    };
    // The first case stores nothing and gets level 1. Even levels, here 2 and 6, lie on snow, and
    // odd ones, 1 and 5, on the toy ground.
    for (const Case& c : {Case{0, 1, false}, Case{2, 2, true}, Case{6, 6, true}, Case{5, 5, false}}) {
        MainGameManager& manager = Open("MainGame", c.stored);
        EXPECT_EQ(manager.GameState(), GS::INIT);
        EXPECT_EQ(manager.BuiltLevel(), c.built);
        ASSERT_NE(manager.CurrentBookLevel(), nullptr);
        EXPECT_EQ(manager.CurrentBookLevel()->GetGameObject().Name(), "BookLevel_" + std::to_string(c.built));
        EXPECT_EQ(Active(manager.m_snowGround), c.snow);
        EXPECT_EQ(Active(manager.m_toyGround), !c.snow);
        EXPECT_TRUE(Shown("CommonStartUI")) << "the start overlay asks for a tap";
    }
}

// Level 7 is past the last of six. Twelve seeds, alternating between the two scenes, must together
// draw 4, 5 and 6 and nothing else. The ground follows the level drawn, not the number stored: 7
// is odd, yet a draw of 4 gives snow.
TEST_F(SceneTest, PastTheLastLevelTheHarderHalfIsDrawnAndTheStoreKeepsItsNumber) {
    std::set<std::int32_t> drawn;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        MainGameManager& manager = Open(seed % 2 == 0 ? "MainGame" : "RunnerMainGame", 7, seed);
        drawn.insert(manager.BuiltLevel());
        EXPECT_EQ(Active(manager.m_snowGround), manager.BuiltLevel() % 2 == 0);
        EXPECT_EQ(world->GetStore().GetInt("LEVEL_DATA_KEY"), 7);
    }
    EXPECT_EQ(drawn, (std::set<std::int32_t>{4, 5, 6}));
}

// The same event is sent twice with different effects. While the opening is pending it only starts
// the opening and the state stays INIT; once that is over, it starts play and the first page's
// tween.
TEST_F(SceneTest, InTheBookTheFirstTapPlaysTheOpeningAndTheSecondStarts) {
    MainGameManager& manager = Open("MainGame");
    EXPECT_FALSE(manager.m_player->GetGameObject().ActiveSelf()) << "hidden until the book has opened";
    Send(ON_TAP_COMMON_START_UI);
    EXPECT_EQ(manager.GameState(), GS::INIT);
    EXPECT_TRUE(manager.m_gameCamera->GetGameObject().ActiveSelf());
    // Runs past the end of the opening, after which the player and the start overlay are back.
    Seconds(2.1f);
    EXPECT_FALSE(manager.ShowOpeningPending());
    EXPECT_TRUE(manager.m_player->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shown("CommonStartUI")) << "back with the joystick hint";
    Send(ON_TAP_COMMON_START_UI);
    EXPECT_EQ(manager.GameState(), GS::PLAYING);
    EXPECT_EQ(engine::Tweens::PlayingCount(manager.CurrentBookLevel()->Pages()[0]->GetTransform()), 1);
}

TEST_F(SceneTest, InARunnerTheFirstTapStartsPlayAtOnce) {
    MainGameManager& manager = Open("RunnerMainGame");
    Send(ON_TAP_COMMON_START_UI);
    EXPECT_EQ(manager.GameState(), GS::PLAYING);
    EXPECT_TRUE(manager.m_gameCamera->GetGameObject().ActiveSelf());
    const RunnerLevel& level = *manager.CurrentRunnerLevel();
    EXPECT_EQ(engine::Tweens::PlayingCount(level.Pages()[0]->GetTransform()), 1) << "the first page falls";
    // Pages fall one after another, so the second must not have a tween yet.
    EXPECT_EQ(engine::Tweens::PlayingCount(level.Pages()[1]->GetTransform()), 0);
}

// The win moves the stored level from 3 to 4 as the state becomes END. A hit after that still
// changes the state to DEAD, but must neither take the 4 back nor raise it.
TEST_F(SceneTest, AWinStoresTheNextLevelAtOnceAndALateHitStillEndsInDefeat) {
    MainGameManager& manager = Open("RunnerMainGame", 3);
    Send(ON_TAP_COMMON_START_UI);
    Send(MainGame_OnLandingFinish);
    EXPECT_EQ(manager.GameState(), GS::END);
    EXPECT_TRUE(Shown("FinishUI"));
    EXPECT_TRUE(manager.m_winningCamera->GetGameObject().ActiveSelf());
    EXPECT_EQ(world->GetStore().GetInt("LEVEL_DATA_KEY"), 4) << "before next is pressed";
    Send(MainGame_OnHitByObstacle);
    EXPECT_EQ(manager.GameState(), GS::DEAD);
    EXPECT_TRUE(manager.m_player->m_deathFx->ActiveSelf());
    EXPECT_EQ(world->GetStore().GetInt("LEVEL_DATA_KEY"), 4);
}

TEST_F(SceneTest, WithoutAFaderNextReloadsTheSceneAtOnce) {
    MainGameManager& manager = Open("MainGame", 2);
    // The handle becomes empty when the manager is destroyed, which is how the reload is noticed.
    // The plain reference must not be used after the step below.
    const engine::Handle<MainGameManager> old(manager);
    Send(MainGame_OnHitByObstacle);
    Singleton<Zor::Event::EventManager>::Instance().SendEvent(MainGame_OnNextLevelClick, false);
    // The first step replaces the scene and the second starts the new manager, so BuiltLevel is
    // read only after both. It is 2 again, as a defeat leaves the stored level alone.
    world->Step(kStep);
    ASSERT_FALSE(old);
    world->Step(kStep);
    EXPECT_EQ(MainGameManager::Instance()->BuiltLevel(), 2);
}

// The Swipe scheme selects runner levels, and GameWorld's content has only the first template of
// each kind, so level 2 cannot be found.
TEST(MissingLevelTest, AMissingTemplateIsReportedAndLevelOneBuilt) {
    topple::test::GameWorld game;
    game.World().GetStore().SetInt("LEVEL_DATA_KEY", 2);
    // Capturing begins before the manager is added, because the error is logged while its first
    // frame builds the level.
    engine::LogCapture log;
    MainGameManager& manager = game.AddManager(Player::ControllerType::Swipe);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[MainGameManager] - There is no level template \"RunnerLevel/RunnerLevel_2\"; "
                             "\"RunnerLevel/RunnerLevel_1\" is built instead."));
    ASSERT_NE(manager.CurrentRunnerLevel(), nullptr);
    EXPECT_EQ(manager.CurrentRunnerLevel()->GetGameObject().Name(), "RunnerLevel_1");
    EXPECT_TRUE(manager.m_useSnowGround)
        << "the ground was chosen for level 2 before the template was looked up";
}

// Content that can never be won or has no designed levels says so instead of playing on silently.
TEST(MissingLevelTest, ATemplateWithoutItsLevelAndAMaxLevelBelowOneAreReported) {
    // The template exists and loads but has no components, so this is a different case from an
    // absent file: nothing is built, and level 1 does not take its place.
    topple::test::GameWorld game({{"resources/BookLevel/BookLevel_3.json", R"({"name": "BookLevel_3"})"}});
    game.World().GetStore().SetInt("LEVEL_DATA_KEY", 3);
    engine::LogCapture log;
    MainGameManager& manager = game.AddManager();
    EXPECT_EQ(manager.CurrentBookLevel(), nullptr);
    // Compares the whole list, so a second error would fail the test as well.
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Error),
        std::vector<std::string>{"[MainGameManager] - the level template \"BookLevel/BookLevel_3\" has no "
                                 "BookLevel component; no level is built"});

    // Clears the earlier error, then builds again on the same manager with the limit changed, so
    // the warning can come only from this second call.
    log.Clear();
    manager.m_maxLevel = 0;
    manager.CreateLevel();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[MainGameManager] - m_maxLevel is 0, below 1: no level "
                             "is designed, every one is built as level 1"));
}

} // namespace
