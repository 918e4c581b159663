/*
 * Starts the built program as a separate process and judges it from outside: by its exit code, its
 * printed text and the pictures it writes. The last printed line is JSON describing the final
 * state, and its hash lets two runs be compared. Several tests make a plain run and a changed one
 * with the same scene and frame count, then check what differs and what must not. Tests that need
 * a window start a virtual display, while the offscreen ones remove DISPLAY and are skipped where
 * nothing can draw.
 */
#include "engine/render/Image.h"
#include "tests/support/AppRun.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Pixels.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using topple::test::RunApp;

// The GL driver keeps allocations past the program's end, which a sanitizer build would call leaks.
const std::string kWithoutLeakChecks = "env ASAN_OPTIONS=detect_leaks=0";

// The state line is the last line printed.
nlohmann::json LastLine(const std::string& out) {
    // Trailing newlines are passed over first, or the search for the line's start would stop at
    // the final one. For "a\n{}\n" end is 3 and start is 1, so the text parsed begins at index 2.
    // Output of a single line has no earlier newline and is taken from index 0.
    const std::size_t end = out.find_last_not_of('\n');
    const std::size_t start = out.rfind('\n', end);
    // The false turns exceptions off: text that is not JSON gives a discarded value here instead
    // of a throw.
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
}

TEST(WindowApp, AWindowRunCapturesItsLastFrame) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    topple::test::TempFolder folder;
    const auto shots = folder.Path() / "shots";
    const auto result = RunApp("--scene RenderTest --frames 20 --capture " + shots.string() + " --data-dir " +
                                   folder.Path().string(),
                               kWithoutLeakChecks);
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const nlohmann::json line = LastLine(result.out);
    EXPECT_EQ(line["scene"], "RenderTest");
    EXPECT_EQ(line["frames"], 20);
    EXPECT_LE(line["drawCalls"].get<int>(), 40);
    std::string error;
    // The picture's name is made of the scene and the number of the last frame, so it changes with
    // --scene and --frames.
    const auto picture = engine::Image::Load(shots / "RenderTest_20.png", error);
    ASSERT_TRUE(picture.has_value()) << error;
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);
    EXPECT_GT(topple::test::CountPixels(*picture, topple::test::Danger), 4000);
}

// A headless capture draws offscreen at the headless screen's size, and keeps the headless state.
TEST(WindowApp, AHeadlessCaptureDrawsOffscreenWithoutChangingTheRun) {
    topple::test::TempFolder folder;
    const std::string common =
        "--headless --scene RenderTest --frames 10 --data-dir " + folder.Path().string();
    const auto captured =
        RunApp(common + " --capture " + folder.Path().string(), "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0");
    // Tested before the exit code, so a machine without any means of drawing skips the test
    // instead of failing it.
    if (captured.out.rfind("topple: nothing to draw with for --capture", 0) == 0) {
        GTEST_SKIP() << captured.out;
    }
    ASSERT_EQ(captured.exitCode, 0) << captured.out;
    const auto plain = RunApp(common);
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    // Equal hashes show that drawing feeds nothing back into the game's state.
    EXPECT_EQ(LastLine(captured.out)["hash"], LastLine(plain.out)["hash"]);
    std::string error;
    const auto picture = engine::Image::Load(folder.Path() / "RenderTest_10.png", error);
    ASSERT_TRUE(picture.has_value()) << error;
    EXPECT_EQ(picture->Width(), 1080);
    EXPECT_EQ(picture->Height(), 1920);
    // This picture has twice the width and height of the 540 by 960 window, so an area covers four
    // times the pixels, hence the factor 4.
    EXPECT_GT(topple::test::CountPixels(*picture, topple::test::Teal), 4 * 4000);
}

// The app turns F3 into the overlay: one more draw call and a darkened top-left corner.
TEST(WindowApp, F3InThePlayedInputShowsTheDebugOverlay) {
    topple::test::TempFolder folder;
    const std::string replay =
        folder.Write("f3.json", R"({"length": 4, "frames": [{"frame": 1, "events": [["key", "F3"]]}]})")
            .string();
    const std::string common =
        "--headless --scene RenderTest --frames 4 --data-dir " + folder.Path().string();
    const std::string noDisplay = "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0";
    // Both runs name their picture RenderTest_4.png, so each needs a capture folder of its own to
    // keep the second from overwriting the first.
    const auto plain = RunApp(common + " --capture " + (folder.Path() / "plain").string(), noDisplay);
    if (plain.out.rfind("topple: nothing to draw with for --capture", 0) == 0) {
        GTEST_SKIP() << plain.out;
    }
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    const auto shown =
        RunApp(common + " --replay " + replay + " --capture " + (folder.Path() / "f3").string(), noDisplay);
    ASSERT_EQ(shown.exitCode, 0) << shown.out;
    EXPECT_EQ(LastLine(shown.out)["drawCalls"].get<int>(), LastLine(plain.out)["drawCalls"].get<int>() + 1);
    // The overlay may add to what is drawn but not to the state that is hashed, and neither may
    // the key press itself.
    EXPECT_EQ(LastLine(shown.out)["hash"], LastLine(plain.out)["hash"]);
    std::string error;
    const auto before = engine::Image::Load(folder.Path() / "plain" / "RenderTest_4.png", error);
    const auto after = engine::Image::Load(folder.Path() / "f3" / "RenderTest_4.png", error);
    ASSERT_TRUE(before && after) << error;
    // Adds the three mean channels over the corner, so the margin of 30 below amounts to about 10
    // per channel.
    const auto brightness = [](const engine::Image& picture) {
        const topple::test::Rgb mean = topple::test::MeanColor(picture, 0, 0, 300, 150);
        return mean.r + mean.g + mean.b;
    };
    EXPECT_LT(brightness(*after) + 30, brightness(*before));
}

// A damaged font is refused with one line when the game first reads it; the game draws its bold
// text in the regular face and plays on as it would have.
TEST(WindowApp, ADamagedFontIsRefusedInOneLineAndTheGamePlaysOn) {
    namespace fs = std::filesystem;
    // A copy of the program beside its own fonts, reading the build's content and pictures.
    const topple::test::TempFolder game;
    // The program is copied too, so that it finds the fonts beside it in this folder and not those
    // of the build.
    fs::copy(TOPPLE_APP, game.Path() / "topple");
    fs::create_directory_symlink(topple::test::ContentDir(), game.Path() / "content");
    fs::create_directory_symlink(fs::path(TOPPLE_BINARY_DIR) / "content" / "atlases",
                                 game.Path() / "atlases");
    // A real copy, unlike the links above: the bold font is overwritten below, and through a link
    // that would damage the build's own file.
    fs::copy(fs::path(TOPPLE_BINARY_DIR) / "fonts", game.Path() / "fonts", fs::copy_options::recursive);
    const fs::path bold = game.Path() / "fonts" / "DejaVuSans-Bold.ttf";
    std::string sound;
    {
        std::ifstream in(bold, std::ios::binary);
        sound.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string program = (game.Path() / "topple").string();
    const std::string run = "--headless --scene MainGame --frames 3 --capture " + game.Path().string() +
                            " --data-dir " + game.Path().string();
    const std::string noDisplay = "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0";
    const auto intact = topple::test::RunProgram(program, run, noDisplay);
    if (intact.out.rfind("topple: nothing to draw with for --capture", 0) == 0) {
        GTEST_SKIP() << intact.out;
    }
    ASSERT_EQ(intact.exitCode, 0) << intact.out;
    // The baseline must be free of font messages, so that one found later can be put down to the
    // damage.
    EXPECT_EQ(intact.out.find("[Font]"), std::string::npos) << intact.out;

    std::string flipped = sound;
    // A fixed seed, so repeated runs of the test damage the same bytes. A position drawn twice is
    // flipped back by the second XOR, so 2,000 is the upper limit of changed bytes.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        flipped[std::uniform_int_distribution<std::size_t>(0, flipped.size() - 1)(random)] ^= '\xFF';
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each case replaces the whole file with bytes derived from the intact font, so damage does
    // not add up from case to case. The flipped bytes may break the font in various ways, so that
    // case expects just the start of the reason.
    for (const Case& c :
         {Case{"cut to 1 KB", sound.substr(0, 1024), "runs past the end of the file"},
          Case{"2,000 flipped bytes", flipped, "damaged: "}, Case{"empty", "", "too short for a font"}}) {
        SCOPED_TRACE(c.name);
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before the program starts.
        std::ofstream(bold, std::ios::binary | std::ios::trunc) << c.bytes;
        const auto damaged = topple::test::RunProgram(program, run, noDisplay);
        ASSERT_EQ(damaged.exitCode, 0) << damaged.out;
        const std::size_t line = damaged.out.find("[Font] - " + bold.string() + ": ");
        ASSERT_NE(line, std::string::npos) << damaged.out;
        // The search starts one character past the first message, so it would find a second one
        // but not the first again.
        EXPECT_EQ(damaged.out.find("[Font]", line + 1), std::string::npos) << "one line";
        EXPECT_NE(damaged.out.find(c.reason, line), std::string::npos) << damaged.out;
        EXPECT_NE(damaged.out.find("; bold text is drawn in the regular face", line), std::string::npos);
        EXPECT_EQ(LastLine(damaged.out)["hash"], LastLine(intact.out)["hash"]);
    }
}

// R in a window turns the edited level files into templates and restarts the scene with them: a
// page added to level 1 after the game started is there once R has gone down.
TEST(WindowApp, RReloadsTheEditedLevelFilesAndRestartsTheLevel) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    topple::test::TempFolder folder;
    const std::filesystem::path tree = folder.Path() / "tree";
    // The folders must exist before the scripts are copied, since copying a file onto an existing
    // folder puts it inside under its own name. The tree keeps tools beside content, as in the
    // source folder.
    std::filesystem::create_directories(tree / "tools" / "levels");
    std::filesystem::copy(topple::test::ContentDir(), tree / "content",
                          std::filesystem::copy_options::recursive);
    for (const char* script : {"build_content.py", "level_data.py"}) {
        std::filesystem::copy(topple::test::SourceDir() / "tools" / "levels" / script,
                              tree / "tools" / "levels");
    }
    // Appended, so the level's existing pages stay. Both runs start from this edited file; the one
    // without R is the baseline that shows the level before its templates are rebuilt.
    std::ofstream(tree / "content" / "levels" / "book_1.toml", std::ios::app)
        << "\n[[page]]\ngaps = [[-1, 1]]\n";
    const std::string plainInput = folder.Write("plain.json", R"({"length": 40, "frames": []})").string();
    // R goes down on frame 10, which leaves 30 frames for the rebuilt level to load and make its
    // objects. Both inputs are 40 frames long, so the two runs are compared at the same length.
    const std::string reloadInput =
        folder.Write("r.json", R"({"length": 40, "frames": [{"frame": 10, "events": [["key", "R"]]}]})")
            .string();
    const std::string common = "--scene MainGame --level 1 --frames 40 --content-dir " +
                               (tree / "content").string() + " --data-dir " + folder.Path().string() +
                               " --replay ";
    const auto plain = RunApp(common + plainInput, kWithoutLeakChecks);
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    const auto reloaded = RunApp(common + reloadInput, kWithoutLeakChecks);
    ASSERT_EQ(reloaded.exitCode, 0) << reloaded.out;
    // The restart has to stay on the level being played. In the count below, a paper with one
    // tooth would come to 1 + 2 = 3 objects, so the test asks for more than that.
    EXPECT_EQ(LastLine(reloaded.out)["level"], 1);
    // A page of level 1 is its paper and a tooth (a board and a spike field) for each blocked span.
    EXPECT_GT(LastLine(reloaded.out)["objects"].get<int>(), LastLine(plain.out)["objects"].get<int>() + 3);
}

// --capture-pages lays one tile per page of the level, shot near the end of its fall, side by
// side; drawing only those frames leaves the run as it was.
TEST(WindowApp, CapturePagesLaysATilePerPageAndLeavesTheRunAlone) {
    topple::test::TempFolder folder;
    const std::filesystem::path replayFile = topple::test::ContentDir() / "replays" / "book_1.json";
    // The length is read from the replay itself, so the run covers all of it even after the replay
    // is recorded anew.
    const int length = nlohmann::json::parse(std::ifstream(replayFile))["length"].get<int>();
    const std::string replay = replayFile.string() + " --frames " + std::to_string(length);
    const std::string noDisplay = "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0";
    // The two runs get separate data folders, a and b, so that nothing saved by the first can
    // change the second.
    const auto sheet = RunApp("--headless --replay " + replay + " --capture " + folder.Path().string() +
                                  " --capture-pages --data-dir " + (folder.Path() / "a").string(),
                              noDisplay);
    if (sheet.out.rfind("topple: nothing to draw with for --capture", 0) == 0) {
        GTEST_SKIP() << sheet.out;
    }
    ASSERT_EQ(sheet.exitCode, 0) << sheet.out;
    const auto plain =
        RunApp("--headless --replay " + replay + " --data-dir " + (folder.Path() / "b").string());
    EXPECT_EQ(LastLine(sheet.out)["hash"], LastLine(plain.out)["hash"]);
    std::string error;
    const auto picture = engine::Image::Load(folder.Path() / "book_1_pages.png", error);
    ASSERT_TRUE(picture.has_value()) << error;
    // A tile per page of level 1 (up to four a row), a quarter of 1080x1920, 8 pixels apart and round.
    std::ifstream data(topple::test::ContentDir() / "levels" / "book_1.toml");
    const std::string text{std::istreambuf_iterator<char>(data), std::istreambuf_iterator<char>()};
    int pages = 0;
    // The newline in the pattern counts a header only at the start of a line, and so not on the
    // very first line of the file. Stepping by one past each match moves the search on to the next
    // header.
    for (std::size_t at = text.find("\n[[page]]"); at != std::string::npos;
         at = text.find("\n[[page]]", at + 1)) {
        ++pages;
    }
    ASSERT_GT(pages, 0);
    // The columns stop at four and the rows are rounded up. Five pages, for example, give 8 + 4 *
    // 278 = 1120 pixels of width and 8 + 2 * 488 = 984 of height.
    EXPECT_EQ(picture->Width(), 8 + std::min(pages, 4) * (270 + 8));
    EXPECT_EQ(picture->Height(), 8 + (pages + 3) / 4 * (480 + 8));
    EXPECT_GT(topple::test::CountPixels(*picture, topple::test::Danger), 1000) << "the teeth coming down";
}

TEST(WindowApp, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
    topple::test::TempFolder folder;
    // Both variables are removed, since either of them could lead the program to a display.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";
    const auto result = RunApp("--scene Boot --frames 5 --data-dir " + folder.Path().string(), noDisplay);
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const std::size_t firstEnd = result.out.find('\n');
    const std::string first = result.out.substr(0, firstEnd);
    // The start and the end of the sentence are checked apart, which leaves the reason in the
    // brackets free to vary by machine.
    EXPECT_EQ(first.rfind("topple: no display (", 0), 0u) << first;
    EXPECT_NE(first.find("), so the game runs headless"), std::string::npos) << first;
    EXPECT_EQ(LastLine(result.out)["frames"], 5);

    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    // The first case lacks --frames and exits with 2; the second is complete but has no display,
    // and exits with 1. Without --headless a capture does not fall back to a headless run as the
    // plain run above does.
    const Case cases[] = {
        {"--scene Boot --capture " + folder.Path().string(), 2, "topple: --capture needs --frames N"},
        {"--scene Boot --frames 2 --capture " + folder.Path().string(), 1,
         "topple: no display for --capture ("},
    };
    for (const Case& c : cases) {
        const auto failed = RunApp(c.arguments, noDisplay);
        EXPECT_EQ(failed.exitCode, c.exitCode) << failed.out;
        // The message has to be the very first output, so nothing may be printed ahead of it.
        EXPECT_EQ(failed.out.rfind(c.message, 0), 0u) << failed.out;
    }
}

} // namespace
