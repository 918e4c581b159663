// A level being played allocates nothing per frame once it runs: pages falling, the avatar steered,
// obstacles and the finish line watched, the animator, tweens and UI logic all stepping. Only the
// frame in which a page starts to fall may, as its obstacles' colliders join the physics.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "game/flow/Consts.h"
#include "game/flow/InitScene.h"
#include "game/flow/MainGameManager.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/Fixtures.h"
#include "tests/support/FrameStep.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using topple::test::kStep;

bool Playing() {
    const MainGameManager* manager = MainGameManager::Instance();
    return manager != nullptr && manager->InGameState(MainGameManager::GAME_STATE::PLAYING);
}

int FallingPage() {
    const MainGameManager* manager = MainGameManager::Instance();
    if (const BookLevel* book = manager->CurrentBookLevel()) {
        return book->CurrentFallingIndex();
    }
    return manager->CurrentRunnerLevel()->CurrentFallingIndex();
}

TEST(GameFrameAllocations, PlayingLevelSixOfEachKind) {
    engine::LogCapture quiet;
    for (const std::string kind : {"book", "runner"}) {
        InitScene::SetTargetScene(kind == "runner" ? Consts::Scene::RunnerMainGame : Consts::Scene::MainGame);
        engine::World world(engine::WorldSettings{.contentDir = topple::test::ContentDir()});
        world.GetStore().SetInt("LEVEL_DATA_KEY", 6);
        ASSERT_TRUE(world.LoadSceneNow("Boot"));
        auto loaded = engine::Replay::Load(topple::test::ContentDir() / "replays" / (kind + "_6.json"));
        ASSERT_TRUE(loaded.replay) << loaded.error;
        world.GetSystem<engine::InputSystem>().Attach(std::move(loaded.replay));
        for (int frame = 0; frame < 4000 && !Playing(); ++frame) {
            world.Step(kStep);
        }
        ASSERT_TRUE(Playing()) << kind;
        // Long enough for the first pages to have fallen, so that every buffer has grown.
        world.Run(420, kStep);
        int pageStarts = 0;
        for (int frame = 0; frame < 600; ++frame) {
            const int page = FallingPage();
            const int allocations = topple::test::AllocationsDuring([&] { world.Step(kStep); });
            if (FallingPage() != page) {
                ++pageStarts;
            } else {
                EXPECT_EQ(allocations, 0) << kind << ", frame " << frame << " of play";
            }
        }
        EXPECT_TRUE(Playing()) << kind << ": ten more seconds of play";
        EXPECT_GE(pageStarts, 3) << kind;
    }
}

} // namespace
