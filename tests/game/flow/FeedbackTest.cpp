/*
 * Checks the sounds, vibration, camera shake and dust that go with play, using stored replays.
 * Nothing has to be heard or felt: the silent audio backend and the desktop vibration keep what
 * was asked of them, and PlayUntilTheResult gathers that into a Heard for the win and defeat tests
 * to compare. The dust test steps its replay itself, because it must look at positions in the
 * frame of each landing.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudio.h"
#include "engine/render/CameraDirector.h"
#include "framework/haptics/VibrationDesktop.h"
#include "framework/haptics/VibrationService.h"
#include "game/flow/GameFeedback.h"
#include "game/flow/MainGameManager.h"
#include "game/level/RunnerLevel.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using GS = MainGameManager::GAME_STATE;
using Feedback = Zor::VibrationService::FeedbackType;

// Sounds are counted by name. Looking up a name that was never requested inserts a 0, so the tests
// can expect 0 directly, but they need a Heard that is not const.
struct Heard {
    std::map<std::string, int> sounds;
    int heavy = 0;
    int success = 0;
    bool shook = false;
};

// Plays a stored replay up to the frame after its result, counting what was asked of the sound,
// the vibration and the camera.
Heard PlayUntilTheResult(const std::string& replay, std::size_t& pages) {
    topple::test::ReplayRun run(replay);
    Heard heard;
    // Stays 0 when no level is ever built, so a caller can tell that apart from a real run.
    pages = 0;
    bool ended = false;
    while (run.Step()) {
        const MainGameManager* manager = MainGameManager::Instance();
        if (manager == nullptr) {
            continue; // the boot scene
        }
        // The manager holds either a book or a runner level, so both are tried. The count is taken
        // again each frame, and the last one seen is kept.
        if (manager->CurrentBookLevel() != nullptr) {
            pages = manager->CurrentBookLevel()->Pages().size();
        } else if (manager->CurrentRunnerLevel() != nullptr) {
            pages = manager->CurrentRunnerLevel()->Pages().size();
        }
        if (auto* director = run.World().FindFirst<engine::CameraDirector>()) {
            // Latched, because a shake may be over again by the time the loop ends.
            heard.shook = heard.shook || director->IsShaking();
        }
        // The first frame with a result only sets the flag and the second one leaves the loop, so
        // feedback that follows the state change by a frame is still counted. A replay that runs
        // out earlier simply ends the loop.
        if (manager->InGameState(GS::END) || manager->InGameState(GS::DEAD)) {
            if (ended) {
                break;
            }
            ended = true;
        }
    }
    // A cast to a reference throws when the backend is of another type, so the test fails instead
    // of comparing counts that were never collected.
    auto& silent = dynamic_cast<engine::SilentAudio&>(run.World().GetSystem<engine::AudioSystem>().Backend());
    for (const engine::SoundRequest& request : silent.Requests()) {
        ++heard.sounds[request.name];
    }
    auto* service = run.World().FindFirst<Zor::VibrationService>();
    EXPECT_NE(service, nullptr);
    // Without a service or with another kind of vibration, both counts stay 0.
    if (auto* vibration = service ? dynamic_cast<Zor::VibrationDesktop*>(service->Vibration()) : nullptr) {
        heard.heavy = vibration->RequestCount(Feedback::ImpactHeavy);
        heard.success = vibration->RequestCount(Feedback::Success);
    }
    return heard;
}

// A won book level: every page lifts, whooshes and lands, the steps sound while the avatar runs,
// the taps click, the win sounds and buzzes once, and nothing is hit.
TEST(FeedbackTest, AWonLevelSoundsEveryPageAndTheWin) {
    for (const char* replay : {"book_1", "runner_1"}) {
        SCOPED_TRACE(replay);
        std::size_t pages = 0;
        Heard heard = PlayUntilTheResult(replay, pages);
        ASSERT_GT(pages, 0u);
        EXPECT_EQ(heard.sounds["PageLift"], static_cast<int>(pages));
        EXPECT_EQ(heard.sounds["PageWhoosh"], static_cast<int>(pages));
        // A book needs one tap for its opening and another to start, a runner only the one that
        // starts it, hence 2 and 1. For a runner the number of landings is bounded only from
        // below.
        if (std::string(replay) == "book_1") {
            EXPECT_EQ(heard.sounds["PageThud"], static_cast<int>(pages)) << "the last landing too";
            EXPECT_EQ(heard.sounds["Tap"], 2);
        } else {
            EXPECT_GE(heard.sounds["PageThud"], 1);
            EXPECT_EQ(heard.sounds["Tap"], 1);
        }
        EXPECT_GT(heard.sounds["Footstep"], 3);
        EXPECT_EQ(heard.sounds["Win"], 1);
        EXPECT_EQ(heard.sounds["Hit"], 0);
        EXPECT_EQ(heard.success, 1);
        EXPECT_EQ(heard.heavy, 0);
        EXPECT_FALSE(heard.shook);
    }
}

// The reverse of the test above: the hit, defeat and heavy counts go from 0 to 1 and the win and
// success counts must be 0, so feedback sent for the wrong result is caught on either side.
TEST(FeedbackTest, AHitBonksShakesTheCameraAndBuzzesHard) {
    for (const char* replay : {"book_lose", "runner_lose"}) {
        SCOPED_TRACE(replay);
        std::size_t pages = 0;
        Heard heard = PlayUntilTheResult(replay, pages);
        EXPECT_EQ(heard.sounds["Hit"], 1);
        EXPECT_EQ(heard.sounds["Defeat"], 1);
        EXPECT_EQ(heard.sounds["Win"], 0);
        EXPECT_EQ(heard.heavy, 1);
        EXPECT_EQ(heard.success, 0);
        EXPECT_TRUE(heard.shook);
    }
}

// The runner's dust is moved to the foot of each page as it lands and played there.
TEST(FeedbackTest, EachRunnerPageRaisesDustAtItsFootAsItLands) {
    topple::test::ReplayRun run("runner_1");
    // -1 means that no falling page has been seen yet, so the change from -1 to 0 is not taken for
    // a landing.
    std::int32_t falling = -1;
    int landings = 0;
    while (run.Step() && landings < 3) {
        const MainGameManager* manager = MainGameManager::Instance();
        const RunnerLevel* level = manager != nullptr ? manager->CurrentRunnerLevel() : nullptr;
        if (level == nullptr) {
            continue;
        }
        const std::int32_t now = level->CurrentFallingIndex();
        // When the index grows from 0 to 1, page 0 has just landed, so the dust is compared with
        // the page at the old index, not the one now falling.
        if (falling >= 0 && now > falling) {
            ++landings;
            const GameFeedback* feedback = run.World().FindFirst<GameFeedback>();
            ASSERT_NE(feedback, nullptr);
            ASSERT_TRUE(feedback->m_dust);
            EXPECT_TRUE(feedback->m_dust->ActiveSelf());
            const glm::vec3 dust = feedback->m_dust->GetTransform().Position();
            const glm::vec3 foot =
                level->Pages()[static_cast<std::size_t>(falling)]->GetTransform().Position();
            // Only the position on the ground is compared; the height is left open.
            EXPECT_NEAR(dust.x, foot.x, 1e-4f) << "page " << falling;
            EXPECT_NEAR(dust.z, foot.z, 1e-4f) << "page " << falling;
        }
        falling = now;
    }
    // Without this, a replay in which no page lands would pass with nothing checked.
    EXPECT_EQ(landings, 3);
}

} // namespace
