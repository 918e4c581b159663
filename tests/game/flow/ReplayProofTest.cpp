/*
 * Replays recorded games from the content folder and checks how they end and which level follows.
 * The file names decide what is tested: they are sorted once into winning, losing and unlabelled
 * replays, and the winning ones become the parameters of a test suite. Play steps a run to its end
 * and condenses it into an Ending, which the winning and losing tests compare with the level the
 * replay started from. A last test plays one replay twice and compares the world's hash after each
 * step.
 */
#include "engine/core/Handle.h"
#include "game/flow/MainGameManager.h"
#include "tests/game/GameFixture.h"
#include "ui/MainGameUIMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using GS = MainGameManager::GAME_STATE;

// What a replay came to: the state the first game scene ended in, whether the finish screen was
// up then, the stored level from there on, and the level the next game scene built.
struct Ending {
    GS state = GS::INIT;
    bool finishShown = false;
    std::int32_t storedAtEnd = 0;
    std::int32_t storedAfter = 0;
    std::int32_t nextBuilt = 0;
    std::string nextScene;
};

// Steps the run until it is over, watching two managers: the first one seen and the one alive at
// the end. Steps without a manager, as between scenes, are passed over. If no second manager turns
// up, nextBuilt stays 0 and the callers' level checks fail.
Ending Play(topple::test::ReplayRun& run) {
    Ending ending;
    engine::Handle<MainGameManager> first;
    while (run.Step()) {
        MainGameManager* manager = MainGameManager::Instance();
        if (manager == nullptr) {
            continue;
        }
        if (!first.WasSet()) {
            first = manager;
        }
        // Takes the snapshot once, at the first step that finds the first manager in END or DEAD.
        // A storedAtEnd of 0 doubles as the mark for "not taken yet", so this relies on replays
        // whose stored level is above 0. Comparing with the first manager keeps the next scene's
        // states out.
        if (manager == first.Get() && (manager->InGameState(GS::END) || manager->InGameState(GS::DEAD)) &&
            ending.storedAtEnd == 0) {
            ending.state = manager->GameState();
            const UIWindow* finish = MainGameUIMgr::Instance()->GetUI("FinishUI");
            ending.finishShown = finish != nullptr && finish->Actived();
            ending.storedAtEnd = run.StoredLevel();
        }
    }
    if (MainGameManager* next = MainGameManager::Instance();
        next != nullptr && first.WasSet() && next != first.Get()) {
        ending.nextBuilt = next->BuiltLevel();
        ending.nextScene = run.World().SceneName();
    }
    ending.storedAfter = run.StoredLevel();
    return ending;
}

struct Level {
    const char* kind;
    int number;
};

// Found by googletest through the parameter's type, so a failure names the level instead of
// dumping its bytes.
void PrintTo(const Level& level, std::ostream* out) {
    *out << level.kind << " level " << level.number;
}

class WinningReplay : public ::testing::TestWithParam<Level> {};

TEST_P(WinningReplay, WinsFromTheStartOverlayAndBuildsTheNextLevel) {
    const Level level = GetParam();
    topple::test::ReplayRun run(std::string(level.kind) + "_" + std::to_string(level.number));
    EXPECT_EQ(run.Start().mode, level.kind);
    EXPECT_EQ(run.Start().store.at("LEVEL_DATA_KEY"), level.number);
    const Ending ending = Play(run);
    EXPECT_EQ(ending.state, GS::END);
    EXPECT_TRUE(ending.finishShown) << "the win screen";
    EXPECT_EQ(ending.storedAtEnd, level.number + 1) << "raised at the win, before next is pressed";
    // Still one above the start after the next scene was built: moving on does not raise the level
    // a second time.
    EXPECT_EQ(ending.storedAfter, level.number + 1);
    EXPECT_EQ(ending.nextScene, std::string(level.kind) == "book" ? "MainGame" : "RunnerMainGame");
    if (level.number < 6) {
        EXPECT_EQ(ending.nextBuilt, level.number + 1);
    } else {
        EXPECT_GE(ending.nextBuilt, 4) << "past the last level one is drawn from the harder half";
        EXPECT_LE(ending.nextBuilt, 6);
    }
}

// The stored replays by their labels: KIND_N wins level N, KIND_lose loses; anything else is an
// unlabelled replay.
struct Stored {
    std::vector<Level> winning;
    std::vector<std::string> losing;
    std::vector<std::string> unlabelled;
};

// A function-local static is filled on first use, so the suite registration below can call this
// during static initialisation without depending on the order of globals. The folder is read once.
const Stored& StoredReplays() {
    static const Stored stored = [] {
        Stored found;
        for (const auto& entry :
             std::filesystem::directory_iterator(topple::test::ContentDir() / "replays")) {
            const std::string name = entry.path().stem().string();
            // "book_12" splits into "book" and "12". Without an underscore the whole name becomes
            // the kind and the label stays empty.
            const std::size_t cut = name.rfind('_');
            const std::string kind = name.substr(0, cut);
            const std::string label = cut == std::string::npos ? "" : name.substr(cut + 1);
            int number = 0;
            const bool known = entry.path().extension() == ".json" && (kind == "book" || kind == "runner");
            if (known && label == "lose") {
                // The label counts as a number when parsing stops exactly at its end: "3x" stops
                // at the x and fails. An empty label also stops at its end, and so does one too
                // large for an int, but both leave number at 0, which the last condition rejects.
                found.losing.push_back(kind);
            } else if (known &&
                       std::from_chars(label.data(), label.data() + label.size(), number).ptr ==
                           label.data() + label.size() &&
                       number > 0) {
                // Level keeps a bare pointer, so it is given a literal; a pointer into the local
                // kind would dangle after this pass.
                found.winning.push_back({kind == "book" ? "book" : "runner", number});
            } else {
                found.unlabelled.push_back(entry.path().filename().string());
            }
        }
        // Directory order is unspecified, so sorting keeps the order of the tests the same on each
        // machine.
        std::sort(found.winning.begin(), found.winning.end(), [](const Level& a, const Level& b) {
            return std::string(a.kind) != b.kind ? std::string(a.kind) < b.kind : a.number < b.number;
        });
        std::sort(found.losing.begin(), found.losing.end());
        return found;
    }();
    return stored;
}

INSTANTIATE_TEST_SUITE_P(EveryStoredReplay, WinningReplay, ::testing::ValuesIn(StoredReplays().winning),
                         [](const auto& info) {
                             return std::string(info.param.kind) + std::to_string(info.param.number);
                         });

TEST(StoredReplays, EachHasALabelAndEveryKindALosingOne) {
    EXPECT_EQ(StoredReplays().unlabelled, std::vector<std::string>{}) << "named neither KIND_N nor KIND_lose";
    EXPECT_EQ(StoredReplays().losing, (std::vector<std::string>{"book", "runner"}));
    EXPECT_GE(StoredReplays().winning.size(), 12u);
}

TEST(LosingReplay, WalkingIntoAnObstacleLosesAndNextRebuildsTheSameLevel) {
    for (const std::string& kind : StoredReplays().losing) {
        topple::test::ReplayRun run(kind + "_lose");
        const std::int32_t level = run.Start().store.at("LEVEL_DATA_KEY");
        const Ending ending = Play(run);
        EXPECT_EQ(ending.state, GS::DEAD) << kind;
        EXPECT_TRUE(ending.finishShown) << "the defeat screen";
        EXPECT_EQ(ending.storedAfter, level) << "not raised";
        EXPECT_EQ(ending.nextBuilt, level) << "the same level again";
    }
}

TEST(ReplayDeterminism, TheSameReplayGivesTheSameWorldFrameForFrame) {
    std::vector<std::uint64_t> hashes;
    {
        // One world at a time: the services are class-wide.
        topple::test::ReplayRun first("book_6");
        while (first.Step()) {
            hashes.push_back(first.World().StateHash());
        }
    }
    topple::test::ReplayRun second("book_6");
    std::size_t frame = 0;
    for (; second.Step(); ++frame) {
        ASSERT_EQ(second.World().StateHash(), hashes[frame]) << "frame " << frame;
    }
    // Catches a second run that stops early, which the comparison in the loop would not notice.
    EXPECT_EQ(frame, hashes.size());
}

} // namespace
