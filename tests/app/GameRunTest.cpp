/*
 * Starts the app as a child process and checks the JSON state line it prints last. Each test picks
 * the arguments, lets StateLineOf run the app and parse that line, and compares the scene, level
 * and game state fields. The data folder passed in is the only thing that carries progress from
 * one run to the next.
 */
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string>

namespace {

// The app's state line: the last line of its standard output.
nlohmann::json StateLineOf(const std::string& arguments) {
    // Standard error is dropped here, so only standard output is searched for the state line.
    const std::string command = topple::test::AppPath().string() + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        out.append(buffer.data(), n);
    }
    // A failing app is reported with its arguments, and parsing still goes on with whatever was
    // printed.
    EXPECT_EQ(::pclose(pipe), 0) << arguments;
    // Trailing newlines are skipped before looking for the line's start: "a\nb\n" gives end 2 and
    // start 1, so parsing begins at "b". With a single line rfind finds nothing and parsing begins
    // at 0.
    const std::size_t end = out.find_last_not_of('\n');
    const std::size_t start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1));
}

TEST(GameRun, AStoredReplayAloneReproducesItsRunAndTellsAWinFromALoss) {
    struct Case {
        const char* replay;
        const char* scene;
        int storedLevel;
    };
    for (const Case& c : {Case{"book_3", "MainGame", 4}, Case{"runner_2", "RunnerMainGame", 3},
                          Case{"runner_lose", "RunnerMainGame", 1}}) {
        // A fresh folder for each case, so the stored level can come only from the replay: book_3
        // ends with 4 and runner_2 with 3, while the lost run stays at 1.
        topple::test::TempFolder empty;
        const std::string replay =
            (topple::test::ContentDir() / "replays" / (std::string(c.replay) + ".json")).string();
        const nlohmann::json line =
            StateLineOf("--headless --replay " + replay + " --data-dir " + empty.Path().string());
        EXPECT_EQ(line["scene"], c.scene) << c.replay;
        EXPECT_EQ(line["storedLevel"], c.storedLevel) << c.replay;
        EXPECT_EQ(line["gameState"], "INIT") << "the next level waits for its tap";
    }
    // Stopped at 1200 frames, this run is still in END, yet level 2 is already stored: the win is
    // saved before the next level is set up.
    topple::test::TempFolder empty;
    const std::string replay = (topple::test::ContentDir() / "replays" / "book_1.json").string();
    const nlohmann::json won =
        StateLineOf("--headless --frames 1200 --replay " + replay + " --data-dir " + empty.Path().string());
    EXPECT_EQ(won["gameState"], "END");
    EXPECT_EQ(won["storedLevel"], 2);
}

TEST(GameRun, ModeRunnerBootsIntoTheRunnerScene) {
    // All three runs share this folder. The book run that follows the runner run names no mode and
    // still opens MainGame, so the mode is not remembered.
    topple::test::TempFolder data;
    const nlohmann::json runner =
        StateLineOf("--headless --mode runner --frames 200 --data-dir " + data.Path().string());
    EXPECT_EQ(runner["scene"], "RunnerMainGame");
    EXPECT_EQ(runner["storedLevel"], 1);
    const nlohmann::json book = StateLineOf("--headless --frames 200 --data-dir " + data.Path().string());
    EXPECT_EQ(book["scene"], "MainGame");
    // Ten frames are too few to leave the boot scene; 200 are enough above.
    const nlohmann::json boot = StateLineOf("--headless --frames 10 --data-dir " + data.Path().string());
    EXPECT_EQ(boot["scene"], "Boot");
    EXPECT_TRUE(boot["gameState"].is_null()) << "no game manager in the boot scene";
}

// --level starts either game at that level and leaves the stored level as it is, through a win too.
TEST(GameRun, LevelStartsTheGameThereWithoutTouchingTheStore) {
    for (const char* mode : {"book", "runner"}) {
        SCOPED_TRACE(mode);
        topple::test::TempFolder data;
        const nlohmann::json line = StateLineOf(std::string("--headless --mode ") + mode +
                                                " --level 4 --frames 200 --data-dir " + data.Path().string());
        EXPECT_EQ(line["level"], 4);
        EXPECT_EQ(line["storedLevel"], 1);
    }
    topple::test::TempFolder data;
    const std::string replay = (topple::test::ContentDir() / "replays" / "book_3.json").string();
    // Without --level this same replay stores 4, as the first test shows; with it the session
    // reaches 4 and the store stays at 3.
    const nlohmann::json won =
        StateLineOf("--headless --level 3 --replay " + replay + " --data-dir " + data.Path().string());
    EXPECT_EQ(won["level"], 4) << "the win moves the session on";
    EXPECT_EQ(won["storedLevel"], 3) << "what the replay starts from, not raised by the win";
}

} // namespace
