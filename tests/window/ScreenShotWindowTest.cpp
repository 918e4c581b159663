/*
 * Runs a real window for five frames with a replayed keyboard and checks the picture files that
 * two screenshot components leave behind. One component points at a folder that exists and the
 * other at one that does not, and both see the same two key presses. The frames come first, then
 * the folder is read back and the logged errors are counted. HOME points into a temporary folder,
 * so the pictures stay out of the user's own desktop folder.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/render/RenderSystem.h"
#include "framework/utils/ScreenShotMgr.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Zor::Utils::ScreenShotMgr;

// Points HOME (and with it the desktop folder) at a fresh folder.
class ScreenShotWindow : public ::testing::Test {
protected:
    // Presses space on frame 1 and again on frame 3.
    std::unique_ptr<engine::Replay> SpacePresses() {
        // The release on frame 2 parts the two presses, so that frame 3 brings a new press and not
        // a key still held.
        auto loaded = engine::Replay::Load(m_home.Write("presses.json", R"({"length": 6, "frames": [
            {"frame": 1, "events": [["key", "Space"]]}, {"frame": 2, "events": [["keyup", "Space"]]},
            {"frame": 3, "events": [["key", "Space"]]}]})"));
        EXPECT_TRUE(loaded.replay) << loaded.error;
        return std::move(loaded.replay);
    }

    // Has to stay ahead of m_homeEnv, whose initializer reads this folder's path; members are
    // built in the order they are declared.
    topple::test::TempFolder m_home;
    topple::test::ScopedEnv m_homeEnv{"HOME", m_home.Path().string()};
    topple::test::ScopedEnv m_config{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(ScreenShotWindow, EachSpacePressSavesTheScreenAsAPng) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    std::string error;
    // Opened before the world is made, so it is destroyed after the world, which may still hold
    // resources of the window.
    auto window = engine::GlfwPlatform::Open(engine::WindowSettings{}, error);
    ASSERT_NE(window, nullptr) << error;
    engine::WorldSettings settings;
    settings.contentDir = topple::test::ContentDir();
    engine::World world(settings);
    ASSERT_TRUE(world.LoadSceneNow("RenderTest"));
    world.GetSystem<engine::InputSystem>().Attach(SpacePresses());
    auto& render = world.GetSystem<engine::RenderSystem>();
    render.Attach(*window, settings.contentDir);
    std::filesystem::create_directories(m_home.Path() / "shots");
    ScreenShotMgr& shots = world.CreateGameObject("shots").AddComponent<ScreenShotMgr>();
    shots.SetPathName("/shots");
    ScreenShotMgr& lost = world.CreateGameObject("lost").AddComponent<ScreenShotMgr>();
    lost.SetPathName("/missing");

    // Starts only once the setup is done, so the count below is about the frames of the run.
    engine::LogCapture log;
    int frames = 0;
    window->Run([&](float) {
        world.Step(1.0f / 60.0f);
        render.FinishFrame();
        // The fifth frame returns false and ends the loop, which leaves two frames after the press
        // on frame 3.
        return ++frames < 5;
    });
    // Both presses fall within a second or two: two files either way, each a full picture.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_home.Path() / "shots")) {
        ++files;
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.rfind("Topple_", 0), 0u) << name;
        std::string readError;
        const auto picture = engine::Image::Load(entry.path(), readError);
        ASSERT_TRUE(picture.has_value()) << readError;
        EXPECT_EQ(picture->Width(), 540);
        EXPECT_EQ(picture->Height(), 960);
    }
    EXPECT_EQ(files, 2);
    // The folder that is not there gets an error for each press, and no file.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() / "missing"));
}

} // namespace
