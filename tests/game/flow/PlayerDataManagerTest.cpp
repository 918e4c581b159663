/*
 * Checks how the current level and the rescued-human record are kept in a JSON store file from one
 * game session to the next. Each test builds a world on a file in its own temporary folder and
 * reaches the manager through its singleton. Where the disk content matters, the file is read back
 * with a separate store. The world is held in a local because a discarded pointer would end it at
 * once.
 */
#include "game/flow/PlayerDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/Singleton.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Zor::Singleton;

class PlayerData : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> Start() {
        return std::make_unique<engine::World>(engine::WorldSettings{.storeFile = file});
    }
    PlayerDataManager& Data() { return Singleton<PlayerDataManager>::Instance(); }

    topple::test::TempFolder folder;
    // Built from folder, so it has to be declared after it: members are initialised in declaration
    // order.
    std::filesystem::path file = folder.Path() / "store.json";
    engine::LogCapture log;
};

TEST_F(PlayerData, AFreshStoreStartsAtLevelOne) {
    auto world = Start();
    EXPECT_EQ(Data().CurrentLevel(), 1);
    EXPECT_EQ(Data().MaxRescuedHumanNumber(), 0);
    EXPECT_EQ(Data().GetGameObject().Name(), "[Singleton] - PlayerDataManager");
}

TEST_F(PlayerData, EveryWriteIsOnDiskBeforeItReturns) {
    auto world = Start();
    Data().SetCurrentLevel(7);
    Data().SetMaxRescuedHumanNumber(-2);
    // A second reader of the file sees the value while the game still runs.
    EXPECT_EQ(engine::Store(file).GetInt(PlayerDataManager::LEVEL_DATA_KEY), 7);
    // Ending the first world before the second starts makes the values below come from the file,
    // not from memory.
    world.reset();

    auto restarted = Start();
    EXPECT_EQ(Data().CurrentLevel(), 7);
    EXPECT_EQ(Data().MaxRescuedHumanNumber(), -2);
}

TEST_F(PlayerData, StoredValuesComeBackUnchecked) {
    folder.Write("store.json", R"({"LEVEL_DATA_KEY": 0, "MAX_RESCUED_KEY": 12})");
    auto world = Start();
    EXPECT_EQ(Data().CurrentLevel(), 0);
    EXPECT_EQ(Data().MaxRescuedHumanNumber(), 12);
}

// A stored level past the cap is read as the cap, so the win's increment cannot overflow.
TEST_F(PlayerData, ALevelBeyondTheCapIsReadAsTheCapWithOneLine) {
    folder.Write("store.json", R"({"LEVEL_DATA_KEY": 2147483647})");
    auto world = Start();
    EXPECT_EQ(Data().CurrentLevel(), PlayerDataManager::kMaxStoredLevel);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[PlayerDataManager] - the stored level 2147483647 is beyond "
                             "the last one kept, 1000000; playing that one"));
    // Writes 1000001, which still reads back as 1000000, so a win at the cap leaves the player
    // there.
    Data().SetCurrentLevel(Data().CurrentLevel() + 1);
    EXPECT_EQ(Data().CurrentLevel(), PlayerDataManager::kMaxStoredLevel);
}

// A session started at a chosen level moves through the levels without touching the store.
TEST_F(PlayerData, ASessionLevelIsPlayedAndRaisedOffTheStore) {
    folder.Write("store.json", R"({"LEVEL_DATA_KEY": 2})");
    auto world = Start();
    PlayerDataManager::SetSessionLevel(4);
    EXPECT_EQ(Data().CurrentLevel(), 4);
    Data().SetCurrentLevel(Data().CurrentLevel() + 1);
    EXPECT_EQ(Data().CurrentLevel(), 5);
    EXPECT_EQ(engine::Store(file).GetInt(PlayerDataManager::LEVEL_DATA_KEY), 2);
    // Clearing the session level uncovers the stored 2, which the raise from 4 to 5 left alone.
    PlayerDataManager::SetSessionLevel(std::nullopt);
    EXPECT_EQ(Data().CurrentLevel(), 2);
}

} // namespace
