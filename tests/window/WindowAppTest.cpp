#include "engine/render/Image.h"
#include "tests/support/AppRun.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Pixels.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using topple::test::RunApp;

// The GL driver keeps allocations past the program's end, which a sanitizer build would call leaks.
const std::string kWithoutLeakChecks = "env ASAN_OPTIONS=detect_leaks=0";

// The state line is the last line printed.
nlohmann::json LastLine(const std::string& out) {
    const std::size_t end = out.find_last_not_of('\n');
    const std::size_t start = out.rfind('\n', end);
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
    if (captured.out.rfind("topple: nothing to draw with for --capture", 0) == 0) {
        GTEST_SKIP() << captured.out;
    }
    ASSERT_EQ(captured.exitCode, 0) << captured.out;
    const auto plain = RunApp(common);
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    EXPECT_EQ(LastLine(captured.out)["hash"], LastLine(plain.out)["hash"]);
    std::string error;
    const auto picture = engine::Image::Load(folder.Path() / "RenderTest_10.png", error);
    ASSERT_TRUE(picture.has_value()) << error;
    EXPECT_EQ(picture->Width(), 1080);
    EXPECT_EQ(picture->Height(), 1920);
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
    const auto plain = RunApp(common + " --capture " + (folder.Path() / "plain").string(), noDisplay);
    if (plain.out.rfind("topple: nothing to draw with for --capture", 0) == 0) {
        GTEST_SKIP() << plain.out;
    }
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    const auto shown =
        RunApp(common + " --replay " + replay + " --capture " + (folder.Path() / "f3").string(), noDisplay);
    ASSERT_EQ(shown.exitCode, 0) << shown.out;
    EXPECT_EQ(LastLine(shown.out)["drawCalls"].get<int>(), LastLine(plain.out)["drawCalls"].get<int>() + 1);
    EXPECT_EQ(LastLine(shown.out)["hash"], LastLine(plain.out)["hash"]);
    std::string error;
    const auto before = engine::Image::Load(folder.Path() / "plain" / "RenderTest_4.png", error);
    const auto after = engine::Image::Load(folder.Path() / "f3" / "RenderTest_4.png", error);
    ASSERT_TRUE(before && after) << error;
    const auto brightness = [](const engine::Image& picture) {
        const topple::test::Rgb mean = topple::test::MeanColor(picture, 0, 0, 300, 150);
        return mean.r + mean.g + mean.b;
    };
    EXPECT_LT(brightness(*after) + 30, brightness(*before));
}

TEST(WindowApp, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
    topple::test::TempFolder folder;
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";
    const auto result = RunApp("--scene Boot --frames 5 --data-dir " + folder.Path().string(), noDisplay);
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const std::size_t firstEnd = result.out.find('\n');
    const std::string first = result.out.substr(0, firstEnd);
    EXPECT_EQ(first.rfind("topple: no display (", 0), 0u) << first;
    EXPECT_NE(first.find("), so the game runs headless"), std::string::npos) << first;
    EXPECT_EQ(LastLine(result.out)["frames"], 5);

    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"--scene Boot --capture " + folder.Path().string(), 2, "topple: --capture needs --frames N"},
        {"--scene Boot --frames 2 --capture " + folder.Path().string(), 1,
         "topple: no display for --capture ("},
    };
    for (const Case& c : cases) {
        const auto failed = RunApp(c.arguments, noDisplay);
        EXPECT_EQ(failed.exitCode, c.exitCode) << failed.out;
        EXPECT_EQ(failed.out.rfind(c.message, 0), 0u) << failed.out;
    }
}

} // namespace
