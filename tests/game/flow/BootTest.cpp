/*
 * Follows the way into the game frame by frame: the logo, the fade to black, the scene change and
 * the fade back. The first test runs the whole sequence on the repository's content, and the
 * others drive the fader or the logo alone on objects built by hand. Time passes only through
 * stepping the world, so durations are checked as frame counts times the step.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "framework/core/Singleton.h"
#include "game/flow/InitScene.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/flow/MainGameManager.h"
#include "game/flow/ZorLogo.h"
#include "tests/support/Fixtures.h"
#include "tests/support/FrameStep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using topple::test::kStep;

TEST(BootTest, TheGameSceneComesOnlyAfterTheLogoAndTheFadeAndOnlyOnce) {
    // The target is set through a static call before any world exists, so the test does not depend
    // on what an earlier one in the same process chose.
    InitScene::SetTargetScene("MainGame");
    engine::World world(engine::WorldSettings{.contentDir = topple::test::ContentDir()});
    engine::LogCapture log;
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "[PublisherSdk] - Set up (no SDK in this build; ads and analytics are off)."));
    const engine::Handle<Zor::ZorLogo> logo = world.FindFirst<Zor::ZorLogo>();
    ASSERT_TRUE(logo);
    int logoDone = -1;
    int loaded = -1;
    int uncovered = -1;
    int loads = 0;
    // The sequence takes about 2.4 s, or 144 frames at 60 a second. The remaining frames of the
    // 240 are there to reveal a second load.
    for (int frame = 1; frame <= 240; ++frame) {
        const std::string before = world.SceneName();
        world.Step(kStep);
        // INIT is also the state the logo returns to when it is done, so frame 1 is left out, lest
        // a logo that has not begun count as finished. The handle is tested each time because the
        // logo may be gone after the scene change.
        if (logoDone < 0 && logo && logo->State() == Zor::ZorLogo::AnimState::INIT && frame > 1) {
            logoDone = frame;
        }
        // The name is compared across a single step, so the cover's alpha is read in the very
        // frame of the change.
        if (world.SceneName() != before) {
            ++loads;
            loaded = frame;
            const LoadingTransitionMgr* fader = LoadingTransitionMgr::Instance();
            ASSERT_NE(fader, nullptr) << "the fader survives the load";
            EXPECT_FLOAT_EQ(fader->m_bg->Alpha(), 1.0f) << "black when the scene changes";
        }
        const LoadingTransitionMgr* fader = LoadingTransitionMgr::Instance();
        // Testing loaded first matters twice: a cover that is inactive before the load does not
        // count, and the fader is not dereferenced until the load has shown that it exists.
        if (loaded > 0 && uncovered < 0 && !fader->m_uiRoot->ActiveSelf()) {
            uncovered = frame;
        }
    }
    EXPECT_EQ(loads, 1) << "the load is asked for once";
    EXPECT_EQ(world.SceneName(), "MainGame");
    // 0.4 s of fade-in and 0.8 s shown, counted in whole frames, then 0.6 s to black.
    EXPECT_NEAR(logoDone * kStep, 1.2f, 3 * kStep);
    // 0.6 s is 36 frames, and the tolerance allows about two frames either way for work that
    // starts or ends on a frame boundary.
    EXPECT_NEAR((loaded - logoDone) * kStep, 0.6f, 2 * kStep);
    EXPECT_NEAR((uncovered - loaded) * kStep, 0.6f, 2 * kStep) << "then 0.6 s back";
    EXPECT_NE(MainGameManager::Instance(), nullptr);
}

// The colour passed in is red at half alpha. The fade keeps the red but runs its own alpha from 0
// to 1, so the caller's alpha decides neither end.
TEST(FaderTest, FadesEndOpaqueOrPutTheCoverAwayWhateverTheColourSays) {
    engine::World world;
    engine::GameObject& root = world.CreateGameObject("Fader");
    // The fader is kept inactive until its image and cover are assigned, so that it does not
    // become active without them.
    root.SetActive(false);
    auto& fader = root.AddComponent<LoadingTransitionMgr>();
    engine::GameObject& cover = world.CreateGameObject("Cover", &root.GetTransform());
    cover.SetActive(false);
    fader.m_bg = &cover.AddComponent<engine::ui::Image>();
    fader.m_uiRoot = cover;
    root.SetActive(true);

    int covered = 0;
    fader.PlayFadeIn(engine::Color(1, 0, 0, 0.5f), 0.5f, [&] { ++covered; });
    EXPECT_EQ(fader.m_bg->Alpha(), 0.0f) << "from transparent";
    EXPECT_TRUE(cover.ActiveSelf());
    // 30 frames make up the 0.5 s; the extra one keeps rounding in the summed steps from leaving
    // the fade just short of its end.
    world.Run(31, kStep);
    EXPECT_EQ(covered, 1);
    EXPECT_FLOAT_EQ(fader.m_bg->Alpha(), 1.0f);
    EXPECT_EQ(fader.m_bg->GetColor().r, 1.0f);
    EXPECT_TRUE(cover.ActiveSelf()) << "a cover stays up";
    fader.PlayFadeOut(engine::Color::Black(), 0.5f, nullptr);
    world.Run(31, kStep);
    EXPECT_FLOAT_EQ(fader.m_bg->Alpha(), 0.0f);
    EXPECT_FALSE(cover.ActiveSelf()) << "put away once uncovered";
}

TEST(FaderTest, ALoadsCompletionRunsWhileBlackBeforeTheNewScene) {
    topple::test::TempFolder folder;
    folder.Write("scenes/Next.json", R"({"objects": [{"name": "Arrived"}]})");
    engine::World world(engine::WorldSettings{.contentDir = folder.Path()});
    engine::GameObject& root = world.CreateGameObject("Fader");
    auto& fader = root.AddComponent<LoadingTransitionMgr>();
    fader.m_bg = &root.AddComponent<engine::ui::Image>();
    std::string sceneWhenCalled;
    float alphaWhenCalled = 0.0f;
    // The callback records what it sees instead of checking it, so that the expectations below
    // also fail if it is never called: the alpha would still be 0.
    Zor::Singleton<LoadSceneMgr>::Instance().Load("Next", [&] {
        sceneWhenCalled = world.SceneName();
        alphaWhenCalled = fader.m_bg->Alpha();
    });
    // 40 frames are about 0.67 s, enough for the 0.6 s fade to black and the load after it; the
    // second run of 40 covers the way back.
    world.Run(40, kStep);
    EXPECT_EQ(sceneWhenCalled, "");
    EXPECT_FLOAT_EQ(alphaWhenCalled, 1.0f);
    EXPECT_EQ(world.SceneName(), "Next");
    world.Run(40, kStep);
    EXPECT_FLOAT_EQ(fader.m_bg->Alpha(), 0.0f);
}

TEST(LogoTest, TheSplashFadesInHoldsAndCallsBackOnce) {
    engine::World world;
    engine::GameObject& splash = world.CreateGameObject("Splash");
    splash.SetActive(false);
    auto& logo = splash.AddComponent<Zor::ZorLogo>();
    logo.m_logo = &world.CreateGameObject("Logo").AddComponent<engine::ui::Image>();
    int calls = 0;
    // Play is called on an inactive object and switches it on itself; the logo is made transparent
    // at once, before any frame.
    logo.Play([&] { ++calls; });
    EXPECT_TRUE(splash.ActiveSelf());
    EXPECT_EQ(logo.m_logo->GetColor(), engine::Color(1, 1, 1, 0));
    // 12 frames are 0.2 s, half of the 0.4 s fade-in, hence an alpha of 0.5. The next 12 complete
    // it, and the 60 after that, 1 s, outlast the 0.8 s hold.
    world.Run(12, 1.0f / 60.0f);
    EXPECT_NEAR(logo.Alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(logo.State(), Zor::ZorLogo::AnimState::FADE_IN);
    world.Run(12, 1.0f / 60.0f);
    EXPECT_EQ(logo.State(), Zor::ZorLogo::AnimState::SHOW);
    world.Run(60, 1.0f / 60.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(logo.State(), Zor::ZorLogo::AnimState::INIT);
    EXPECT_FLOAT_EQ(logo.m_logo->Alpha(), 1.0f) << "the logo stays fully visible";
}

} // namespace
