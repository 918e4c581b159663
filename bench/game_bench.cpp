// Frames of a level being played, the draw lists of one, and scene loads, each beside a peer
// measured in the same run: a frame of the same scene waiting for its start tap, the bare writing of
// the same instance records, and the load of the boot scene.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPlan.h"
#include "game/flow/Consts.h"
#include "game/flow/InitScene.h"
#include "game/flow/MainGameManager.h"
#include "tests/support/FrameStep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using topple::test::kStep;

std::filesystem::path ContentDir() {
    return TOPPLE_CONTENT_DIR;
}

// Level 6 of a kind, played by its stored winning replay from the boot; Frame() runs one frame of
// play and says whether the level is still being played.
class PlayedLevel {
public:
    explicit PlayedLevel(const std::string& kind) : m_kind(kind) { Restart(); }

    void Restart() {
        m_world.reset();
        engine::Replay::LoadResult loaded =
            engine::Replay::Load(ContentDir() / "replays" / (m_kind + "_6.json"));
        InitScene::SetTargetScene(m_kind == "runner" ? Consts::Scene::RunnerMainGame
                                                     : Consts::Scene::MainGame);
        m_world = std::make_unique<engine::World>(engine::WorldSettings{.contentDir = ContentDir()});
        m_world->GetStore().SetInt("LEVEL_DATA_KEY", 6);
        m_world->LoadSceneNow("Boot");
        m_world->GetSystem<engine::InputSystem>().Attach(std::move(loaded.replay));
        // Into play, and a second further so that pages are falling.
        for (int frame = 0; frame < 4000 && !Playing(); ++frame) {
            m_world->Step(kStep);
        }
        m_world->Run(60, kStep);
    }

    bool Frame() {
        m_world->Step(kStep);
        return Playing();
    }

    engine::World& World() { return *m_world; }

private:
    static bool Playing() {
        const MainGameManager* manager = MainGameManager::Instance();
        return manager != nullptr && manager->InGameState(MainGameManager::GAME_STATE::PLAYING);
    }

    std::string m_kind;
    std::unique_ptr<engine::World> m_world;
};

void FramesOfPlay(benchmark::State& state, const std::string& kind) {
    engine::LogCapture quiet;
    PlayedLevel level(kind);
    for (auto _ : state) {
        if (!level.Frame()) {
            state.PauseTiming();
            level.Restart();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Frame_BookLevel6Playing(benchmark::State& state) {
    FramesOfPlay(state, "book");
}
BENCHMARK(BM_Frame_BookLevel6Playing);

void BM_Frame_RunnerLevel6Playing(benchmark::State& state) {
    FramesOfPlay(state, "runner");
}
BENCHMARK(BM_Frame_RunnerLevel6Playing);

// Planning the draw lists of one frame of level 6 of the book while pages fall: every renderer of
// the real scene (pages, spiked teeth, the avatar, the table), its batches and shadows. Its peers are
// BM_Render_RawInstanceWriteBookLevel6, the least any planner does for the same renderers, and
// BM_Frame_BookLevel6Playing, the frame's simulation step.
void BM_Render_PlanBookLevel6Frame(benchmark::State& state) {
    engine::LogCapture quiet;
    PlayedLevel level("book");
    engine::RenderPlan plan;
    for (auto _ : state) {
        plan.Build(level.World(), 9.0f / 16.0f);
        benchmark::DoNotOptimize(plan.instances.data());
    }
    state.counters["instances"] = static_cast<double>(plan.instances.size());
    state.counters["drawCalls"] = plan.DrawCalls();
}
BENCHMARK(BM_Render_PlanBookLevel6Frame);

// The peer: the instance records of the same drawn renderers written from the matrices their
// transforms hold, and their batch keys sorted, as a planner that keeps nothing between frames would.
void BM_Render_RawInstanceWriteBookLevel6(benchmark::State& state) {
    engine::LogCapture quiet;
    PlayedLevel level("book");
    std::vector<engine::MeshRenderer*> renderers;
    for (engine::MeshRenderer* renderer :
         level.World().Each<engine::MeshRenderer>(engine::ComponentFilter::ActiveAndEnabled)) {
        renderers.push_back(renderer);
    }
    std::vector<engine::MeshInstance> instances(renderers.size());
    std::vector<std::uint64_t> keys(renderers.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            instances[i].model = renderers[i]->GetTransform().LocalToWorldMatrix();
            instances[i].color = renderers[i]->GetColor().ToVec4();
            keys[i] = static_cast<std::uint64_t>(renderers[i]->GetMesh().Id()) << 16 | i;
        }
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(instances.data());
        benchmark::DoNotOptimize(keys.data());
    }
    state.counters["instances"] = static_cast<double>(instances.size());
}
BENCHMARK(BM_Render_RawInstanceWriteBookLevel6);

// The peer: the book scene with level 6 built, waiting for its first tap.
void BM_Frame_BookLevel6Waiting(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::World world(engine::WorldSettings{.contentDir = ContentDir()});
    world.GetStore().SetInt("LEVEL_DATA_KEY", 6);
    world.GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
    world.LoadSceneNow("MainGame");
    world.Run(60, kStep);
    for (auto _ : state) {
        world.Step(kStep);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame_BookLevel6Waiting);

// From asking for the scene to the end of its first frame, in which the game manager builds level 6.
// Warm: the world has loaded the scene before and keeps the templates it read, as when the game
// reloads its scene for the next level. Cold: a new world reads every file.
void SceneLoad(benchmark::State& state, const char* scene, bool warm) {
    engine::LogCapture quiet;
    std::unique_ptr<engine::World> world;
    auto fresh = [&] {
        world.reset();
        world = std::make_unique<engine::World>(engine::WorldSettings{.contentDir = ContentDir()});
        world->GetStore().SetInt("LEVEL_DATA_KEY", 6);
        world->GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
    };
    fresh();
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            fresh();
            state.ResumeTiming();
        }
        world->LoadSceneNow(scene);
        world->Step(kStep);
    }
    state.counters["objects"] = static_cast<double>(world->LiveObjectCount());
}

void BM_SceneLoad_MainGameWarm(benchmark::State& state) {
    SceneLoad(state, "MainGame", true);
}
BENCHMARK(BM_SceneLoad_MainGameWarm)->Unit(benchmark::kMillisecond);

void BM_SceneLoad_RunnerMainGameWarm(benchmark::State& state) {
    SceneLoad(state, "RunnerMainGame", true);
}
BENCHMARK(BM_SceneLoad_RunnerMainGameWarm)->Unit(benchmark::kMillisecond);

void BM_SceneLoad_MainGameCold(benchmark::State& state) {
    SceneLoad(state, "MainGame", false);
}
BENCHMARK(BM_SceneLoad_MainGameCold)->Unit(benchmark::kMillisecond);

void BM_SceneLoad_BootCold(benchmark::State& state) {
    SceneLoad(state, "Boot", false);
}
BENCHMARK(BM_SceneLoad_BootCold)->Unit(benchmark::kMillisecond);

} // namespace
