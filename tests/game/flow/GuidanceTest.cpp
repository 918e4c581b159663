/*
 * Checks what the screen tells the player: the goal and hint before the start, the bar and level
 * label during play, and the wording of the result. Small helpers find a window by name through
 * MainGameUIMgr and a part of it by its path. The first test opens scenes directly with a stored
 * level, and the second plays stored replays to their result, since the bar only means something
 * over a whole run.
 */
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/flow/MainGameManager.h"
#include "game/flow/PlayHUD.h"
#include "tests/game/GameFixture.h"
#include "ui/MainGameUIMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using GS = MainGameManager::GAME_STATE;

// The window must already exist and the path must lead to a part below it; the failure message
// names the one that did not.
engine::Transform& Part(const std::string& window, const std::string& path) {
    UIWindow* found = MainGameUIMgr::Instance()->GetUI(window);
    EXPECT_NE(found, nullptr) << window;
    engine::Transform* part = found->GetTransform().Find(path);
    EXPECT_NE(part, nullptr) << window << "/" << path;
    return *part;
}

// Looks at the whole chain of parents, so a part whose own flag is on still counts as hidden
// inside a hidden window.
bool Active(const std::string& window, const std::string& path) {
    return Part(window, path).GetGameObject().ActiveInHierarchy();
}

// The object at the path must carry the Text itself; children are not searched.
std::string TextOf(const std::string& window, const std::string& path) {
    return Part(window, path).GetGameObject().GetComponent<engine::ui::Text>()->GetText();
}

TEST(GuidanceTest, TheFirstLevelOfEachKindStatesItsGoalAndTheFirstRunnerShowsHowToSteer) {
    struct Case {
        const char* scene;
        std::int32_t level;
        bool goal;
        const char* hint;
    };
    // The goal appears on level 1 of both kinds, but the slide hint only on the runner's level 1.
    // At level 2 the runner shows the tap hint, like the book.
    for (const Case& c :
         {Case{"MainGame", 1, true, "TapRoot"}, Case{"MainGame", 2, false, "TapRoot"},
          Case{"RunnerMainGame", 1, true, "SlideRoot"}, Case{"RunnerMainGame", 2, false, "TapRoot"}}) {
        SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
        engine::World world(engine::WorldSettings{.contentDir = topple::test::ContentDir()});
        // Stored before the scene is loaded, since the level is chosen as the scene starts.
        world.GetStore().SetInt("LEVEL_DATA_KEY", c.level);
        world.GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
        ASSERT_TRUE(world.LoadSceneNow(c.scene));
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(Active("CommonStartUI", "Goal"), c.goal);
        if (c.goal) {
            // Looks for one word only, so the rest of the sentence can be reworded freely.
            EXPECT_NE(TextOf("CommonStartUI", "Goal").find("spikes"), std::string::npos);
        }
        EXPECT_TRUE(Active("CommonStartUI", c.hint));
        EXPECT_TRUE(Active("CommonStartUI", "TapStartArea")) << "one tap still starts";
    }
}

// The heads-up bar only ever grows while the level is played, from empty to full at the end, and
// the result screen's button says what pressing it does.
TEST(GuidanceTest, TheBarFollowsEachStoredRunAndTheButtonNamesTheNextStep) {
    struct Case {
        const char* replay;
        bool won;
    };
    for (const Case& c : {Case{"book_1", true}, Case{"book_lose", false}, Case{"runner_1", true},
                          Case{"runner_lose", false}}) {
        SCOPED_TRACE(c.replay);
        topple::test::ReplayRun run(c.replay);
        float last = 0.0f;
        // -1 marks that no progress has been sampled, as 0 is a valid first value.
        float first = -1.0f;
        bool ended = false;
        while (!ended && run.Step()) {
            const MainGameManager* manager = MainGameManager::Instance();
            if (manager == nullptr) {
                continue; // the boot scene
            }
            const auto* hud =
                MainGameUIMgr::Instance()->GetUI("PlayHUD")->GetGameObject().GetComponent<PlayHUD>();
            if (manager->InGameState(GS::PLAYING)) {
                EXPECT_TRUE(Active("PlayHUD", "Top"));
                EXPECT_EQ(TextOf("PlayHUD", "Top/Level"), "Level 1");
                if (first < 0.0f) {
                    first = hud->Progress();
                }
                // Each sample is compared with the one before and then replaces it, so a single
                // step backwards at any point fails.
                EXPECT_GE(hud->Progress(), last);
                last = hud->Progress();
            }
            if (manager->InGameState(GS::END) || manager->InGameState(GS::DEAD)) {
                ended = true;
                EXPECT_EQ(manager->InGameState(GS::END), c.won);
                // One more frame lets the windows react to the result before they are read. The
                // flag set above then ends the loop, so the replay goes no further.
                run.Step();
                EXPECT_FALSE(Active("PlayHUD", "Top")) << "the result screen has the stage";
                EXPECT_EQ(TextOf("FinishUI", "Panel/Continue/Label"), c.won ? "Next level" : "Try again");
                EXPECT_EQ(TextOf("FinishUI", "Panel/Title"), c.won ? "You Win" : "So close...");
            }
        }
        // Without a result, the checks inside the branch above would have been skipped unnoticed.
        ASSERT_TRUE(ended);
        EXPECT_LT(first, 0.1f);
        if (c.won) {
            // The last sample comes from the final frame of PLAYING, just before the result, so a
            // win is asked to be above 0.9 rather than exactly full; a lost run has to stop short
            // of that.
            EXPECT_GT(last, 0.9f);
        } else {
            EXPECT_LT(last, 0.9f);
        }
    }
}

} // namespace
