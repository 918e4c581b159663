/*
 * Checks the file names that a screenshot component builds and what it does in a run that draws no
 * frames. The fixture redirects the environment to a temporary home and a fixed time zone, so the
 * expected paths don't depend on the machine. The headless test feeds recorded key presses through
 * the input system and then looks at the log and the folder.
 */
#include "framework/utils/ScreenShotMgr.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace {

using Zor::Utils::ScreenShotMgr;

// Points HOME (and with it the desktop folder) at a fresh folder, and the clock's zone at UTC.
class ScreenShotTest : public ::testing::Test {
protected:
    // The members have already changed TZ, but the C library takes up the new zone only when tzset
    // runs.
    void SetUp() override { ::tzset(); }
    void TearDown() override {
        // Members are destroyed only after TearDown, which would be too late for the tzset that
        // follows, so the override is ended by hand. That is why this member is an optional.
        m_zone.reset();
        ::tzset();
    }
    // Presses space on frame 1 and again on frame 3.
    std::unique_ptr<engine::Replay> SpacePresses() {
        // The release on frame 2 makes frame 3 a new press and not a key still held.
        auto loaded = engine::Replay::Load(m_home.Write("presses.json", R"({"length": 6, "frames": [
            {"frame": 1, "events": [["key", "Space"]]}, {"frame": 2, "events": [["keyup", "Space"]]},
            {"frame": 3, "events": [["key", "Space"]]}]})"));
        EXPECT_TRUE(loaded.replay) << loaded.error;
        return std::move(loaded.replay);
    }

    // Declared first because the next member reads its path.
    topple::test::TempFolder m_home;
    topple::test::ScopedEnv m_homeEnv{"HOME", m_home.Path().string()};
    // Keeps a configuration folder set on the host from steering the desktop lookup away from the
    // temporary home.
    topple::test::ScopedEnv m_config{"XDG_CONFIG_HOME", std::nullopt};
    std::optional<topple::test::ScopedEnv> m_zone{std::in_place, "TZ", "UTC"};
};

TEST_F(ScreenShotTest, FilesAreNamedByFolderProductAndLocalTime) {
    engine::World world;
    ScreenShotMgr& shots = world.CreateGameObject("shots").AddComponent<ScreenShotMgr>();
    // 2024-03-07 09:15:02 UTC.
    const auto when = std::chrono::system_clock::from_time_t(1709802902);
    const std::string home = m_home.Path().string();
    // There is no Desktop folder yet, so the file goes straight into the home folder.
    EXPECT_EQ(shots.FilePathAt(when), home + "/Topple_03-07-2024 091502.png");
    shots.SetPathName("/shots");
    EXPECT_EQ(shots.FilePathAt(when), home + "/shots/Topple_03-07-2024 091502.png");
    // Without the slash the name is glued to the folder's own name.
    shots.SetPathName("shots");
    EXPECT_EQ(shots.FilePathAt(when), home + "shots/Topple_03-07-2024 091502.png");
    std::filesystem::create_directories(m_home.Path() / "Desktop");
    shots.SetPathName("");
    // Fourteen hours later it is 23:15:02 on the same day, which shows a 24-hour clock.
    EXPECT_EQ(shots.FilePathAt(when + std::chrono::hours(14)),
              home + "/Desktop/Topple_03-07-2024 231502.png");
    // A name already taken gets the first free counter; the earlier files stay.
    m_home.Write("Desktop/Topple_03-07-2024 091502.png", "first");
    // The plain name counts as the first, so counters begin at 2 and the next free one is 3.
    m_home.Write("Desktop/Topple_03-07-2024 091502 (2).png", "second");
    EXPECT_EQ(shots.FilePathAt(when), home + "/Desktop/Topple_03-07-2024 091502 (3).png");
}

TEST_F(ScreenShotTest, AHeadlessRunHasNoScreenToSave) {
    engine::World world;
    world.GetSystem<engine::InputSystem>().Attach(SpacePresses());
    world.CreateGameObject("shots").AddComponent<ScreenShotMgr>();
    engine::LogCapture log;
    world.Run(5);
    // One error for each of the two presses, both of which fall within the five frames run.
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Error),
        std::vector<std::string>(2, "[ScreenShotMgr] - no screen to capture: this run draws no frames"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_home.Path())) {
        EXPECT_NE(entry.path().extension(), ".png") << entry.path();
    }
}

} // namespace
