/*
 * Drives the app without a window through RunApp and checks its exit code and printed text. The
 * tests cover repeatable output, the message for each bad command line, and a replay that is
 * recorded and played again. Output is compared as text where two runs must agree, and as JSON
 * where single fields matter. Temporary folders hold the saved data and replay files.
 */
#include "engine/input/Replay.h"
#include "tests/support/AppRun.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

using topple::test::RunApp;
using topple::test::RunResult;

// The state line is the last line; log lines of the scenes may come before it.
nlohmann::json StateLine(const std::string& out) {
    return nlohmann::json::parse(topple::test::LastLine(out));
}

TEST(HeadlessApp, SameArgumentsPrintTheSameStateLine) {
    // Both runs use the same folder, so anything the first one left behind that changed the second
    // would show up as a difference.
    topple::test::TempFolder data;
    const std::string args =
        "--headless --scene Boot --frames 30 --seed 7 --data-dir " + data.Path().string();
    const RunResult first = RunApp(args);
    const RunResult second = RunApp(args);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    // The whole output is compared, log lines included, not just the state line.
    EXPECT_EQ(first.out, second.out);
    const auto line = StateLine(first.out);
    EXPECT_EQ(line["scene"], "Boot");
    EXPECT_EQ(line["frames"], 30);
    EXPECT_EQ(line["seed"], 7);
    EXPECT_EQ(line["hash"].get<std::string>().size(), 16u);
}

TEST(HeadlessApp, BadCommandLinesFailWithAClearMessage) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* message;
    };
    // Exit code 2 marks a mistake in the command line itself, 1 a well-formed command whose scene
    // or replay cannot be loaded. The --frame-times rows cover an empty entry in the middle, a
    // zero, a value that is not a number and a trailing comma.
    const Case cases[] = {
        {"--headless --bogus", 2, "topple: unknown option '--bogus'"},
        {"--headless --frames", 2, "topple: --frames needs a value"},
        {"--headless --frames -3", 2, "topple: --frames takes a whole number above 0"},
        {"--headless --seed x", 2, "topple: --seed takes a whole number from 0 up"},
        {"--headless --level 0", 2, "topple: --level takes a whole number from 1 to 1000000"},
        {"--headless --capture-pages", 2, "topple: --capture-pages needs --capture DIR"},
        {"--headless --headless=1", 2, "topple: --headless takes no value"},
        {"--headless --scene Nowhere --frames 1", 1, "topple: no scene \"Nowhere\" in "},
        {"--headless --scene ../../etc/passwd --frames 1", 1, "topple: no scene \"../../etc/passwd\" in "},
        {"--headless --scene Boot --replay /nonexistent/r.json", 1, "topple: /nonexistent/r.json: not found"},
        {"--headless --replay", 2, "topple: --replay needs a value"},
        {"--frame-times 0.016,,0.03", 2,
         "topple: --frame-times takes seconds above 0 (at most 60) separated"},
        {"--frame-times 0.016,0", 2, "topple: --frame-times takes seconds above 0 (at most 60) separated"},
        {"--frame-times nan", 2, "topple: --frame-times takes seconds above 0 (at most 60) separated"},
        {"--frame-times 0.016,", 2, "topple: --frame-times takes seconds above 0 (at most 60) separated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const RunResult result = RunApp(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // rfind with position 0 can match only at the start, so the message must come first in the
        // output; what follows it, such as a folder path, is left open.
        EXPECT_EQ(result.out.rfind(c.message, 0), 0u) << result.out;
    }
}

TEST(HeadlessApp, ARecordedReplayPlaysBackAsTheSameSession) {
    topple::test::TempFolder folder;
    // The length of 45 reaches past the last event at frame 30, so the check on "frames" shows
    // that the run follows the length and does not stop at the last event.
    const auto replay = folder.Write("in.json", R"({"length": 45, "frames": [
        {"frame": 2, "events": [["down", 500, 900]]},
        {"frame": 10, "events": [["move", 560, 940], ["key", "Space"]]},
        {"frame": 30, "events": [["up", 560, 940], ["keyup", "Space"]]}]})");
    const auto recorded = folder.Path() / "out.json";
    const std::string common = "--headless --scene Boot --data-dir " + folder.Path().string();
    const RunResult first =
        RunApp(common + " --replay " + replay.string() + " --record " + recorded.string());
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(StateLine(first.out)["frames"], 45);

    const auto original = engine::Replay::Load(replay);
    const auto copy = engine::Replay::Load(recorded);
    ASSERT_TRUE(copy.replay) << copy.error;
    // The parsed events are compared rather than the files' text, so the recording may be laid out
    // differently from the input.
    EXPECT_EQ(copy.replay->Frames(), original.replay->Frames());
    EXPECT_EQ(copy.replay->Length(), 45);

    // The recording is played in place of the original and has to give the same output to the last
    // character.
    const RunResult again = RunApp(common + " --replay " + recorded.string());
    EXPECT_EQ(again.out, first.out);

    // "tap" is not an event the loader knows. The error has to name the file and the position,
    // frames[0].events[0], and the run ends with 1 like other load failures.
    folder.Write("bad.json", R"({"frames": [{"frame": 0, "events": [["tap", 1, 2]]}]})");
    const RunResult bad = RunApp(common + " --replay " + (folder.Path() / "bad.json").string());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("bad.json: frames[0].events[0]: unknown event \"tap\""), std::string::npos)
        << bad.out;
}

} // namespace
