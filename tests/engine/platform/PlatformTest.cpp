/*
 * Checks how a window is fitted with a fixed-shape game picture, how window points become picture
 * pixels, how the platform without graphics drives its frame loop, and how the user's named
 * folders are found. The viewport tests are plain tables, but the boxed presses feed the result of
 * GameViewportFor into WindowToViewport, so the two must agree. The folder test builds up state
 * step by step in a temporary home, and each expectation depends on the folders and files made
 * before it.
 */
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SpecialFolder.h"
#include "engine/platform/Viewport.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

using engine::PixelRect;
using engine::PixelSize;

TEST(Viewport, TheGamePictureKeepsThePhoneShapeWithBarsWhenWider) {
    struct Case {
        PixelSize surface;
        PixelRect viewport;
    };
    // For 1200x800 the width is 800 * 9 / 16 = 450 and the bars take (1200 - 450) / 2 = 375 each.
    // At 541 wide the one spare pixel halves to 0, so the picture starts at the left edge. 500x960
    // is narrower than 9:16 and gets no bars at all.
    const Case cases[] = {
        {{540, 960}, {0, 0, 540, 960}}, {{1080, 1920}, {0, 0, 1080, 1920}}, {{1200, 800}, {375, 0, 450, 800}},
        {{541, 960}, {0, 0, 540, 960}}, {{500, 960}, {0, 0, 500, 960}},     {{1000, 960}, {230, 0, 540, 960}},
        {{0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::GameViewportFor(c.surface, 9.0f / 16.0f), c.viewport)
            << c.surface.width << "x" << c.surface.height;
    }
}

TEST(Viewport, WindowPointsLandInTheViewportsPixelsFromTheBottomLeft) {
    struct Case {
        glm::vec2 window;
        PixelSize windowSize;
        PixelSize surface;
        glm::vec2 expected;
    };
    const PixelRect full{0, 0, 540, 960};
    // Window points count down from the top, results count up from the bottom. In the last row the
    // surface has twice the window's units, so (100, 200) scales to (200, 400) and y becomes 960 -
    // 400 = 560.
    const Case cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0, 960}},
        {{540, 960}, {540, 960}, {540, 960}, {540, 0}},
        {{100, 200}, {540, 960}, {540, 960}, {100, 760}},
        {{100, 200}, {270, 480}, {540, 960}, {200, 560}}, // twice the pixels of screen units
    };
    for (const Case& c : cases) {
        const glm::vec2 p = engine::WindowToViewport(c.window, c.windowSize, c.surface, full);
        EXPECT_EQ(p, c.expected) << c.window.x << "," << c.window.y;
    }
    // A wide window: the picture sits between bars, and a press on a bar lands on its edge.
    const PixelRect boxed = engine::GameViewportFor({1200, 800}, 9.0f / 16.0f);
    EXPECT_EQ(engine::WindowToViewport({375, 0}, {1200, 800}, {1200, 800}, boxed), glm::vec2(0, 800));
    EXPECT_EQ(engine::WindowToViewport({600, 400}, {1200, 800}, {1200, 800}, boxed), glm::vec2(225, 400));
    // Here x is 10 - 375 and y is 800 - 900, both negative, so both clamp to 0.
    EXPECT_EQ(engine::WindowToViewport({10, 900}, {1200, 800}, {1200, 800}, boxed), glm::vec2(0, 0));
    EXPECT_EQ(engine::WindowToViewport({1190, 400}, {1200, 800}, {1200, 800}, boxed), glm::vec2(450, 400));
}

TEST(HeadlessPlatform, StepsAtItsFixedStepUntilTheFrameSaysStop) {
    engine::HeadlessPlatform platform({720, 1280}, 0.02f);
    EXPECT_FALSE(platform.HasGraphics());
    EXPECT_EQ(platform.GameViewport(), (PixelRect{0, 0, 720, 1280}));
    EXPECT_EQ(platform.CreateInput(), nullptr);
    int frames = 0;
    float total = 0.0f;
    // The frame that returns false still counts: five steps of 0.02 add up to 0.1.
    platform.Run([&](float delta) {
        total += delta;
        return ++frames < 5;
    });
    EXPECT_EQ(frames, 5);
    EXPECT_FLOAT_EQ(total, 0.1f);
}

using topple::test::ScopedEnv;

TEST(SpecialFolders, TheUsersNamedFoldersElseTheUsualOnesElseHome) {
    using engine::SpecialFolder;
    using engine::SpecialFolders;
    topple::test::TempFolder home;
    ScopedEnv homeEnv("HOME", home.Path().string());
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    // Nothing there: the home folder stands in.
    EXPECT_EQ(SpecialFolders::Path(SpecialFolder::Desktop), home.Path());
    std::filesystem::create_directories(home.Path() / "Desktop");
    EXPECT_EQ(SpecialFolders::Path(SpecialFolder::Desktop), home.Path() / "Desktop");
    // A name of the user's own, in the user directories file.
    std::filesystem::create_directories(home.Path() / "Bureau");
    home.Write(".config/user-dirs.dirs", "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                         "XDG_PICTURES_DIR=\"/nowhere/at/all\"\n");
    // The Desktop folder still exists, so this shows that the user's own entry wins over the usual
    // name.
    EXPECT_EQ(SpecialFolders::Path(SpecialFolder::Desktop), home.Path() / "Bureau");
    // The entry names a folder that does not exist, so it is passed over for home.
    EXPECT_EQ(SpecialFolders::Path(SpecialFolder::Pictures), home.Path());
    EXPECT_EQ(SpecialFolders::Path(SpecialFolder::Home), home.Path());
    EXPECT_EQ(SpecialFolders::Path(SpecialFolder::ApplicationData), home.Path() / ".local" / "share");
    // The configuration folder can move.
    topple::test::TempFolder elsewhere;
    ScopedEnv moved("XDG_CONFIG_HOME", elsewhere.Path().string());
    elsewhere.Write("user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + (home.Path() / "Desktop").string() + "\"\n");
    // The file under .config still says Bureau, so this answer can only come from the moved one.
    EXPECT_EQ(SpecialFolders::Path(SpecialFolder::Desktop), home.Path() / "Desktop");
}

} // namespace
