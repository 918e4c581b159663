#include "app/GameStart.h"

#include "app/HeadlessRun.h"
#include "game/flow/Consts.h"
#include "game/flow/InitScene.h"
#include "game/flow/MainGameManager.h"
#include "game/flow/PlayerDataManager.h"

namespace app {

StartPlan PlanStart(const Options& options, const engine::Replay* replay) {
    const engine::ReplayStart none;
    const engine::ReplayStart& start = replay != nullptr ? replay->Start() : none;
    StartPlan plan;
    plan.scene = !options.scene.empty() ? options.scene : !start.scene.empty() ? start.scene : kBootScene;
    plan.mode = !options.mode.empty() ? options.mode : start.mode;
    plan.seed = options.seedGiven || !start.seed ? options.seed : *start.seed;
    plan.store = start.store;
    return plan;
}

void ApplyMode(const StartPlan& plan) {
    InitScene::SetTargetScene(plan.mode == "runner" ? Consts::Scene::RunnerMainGame
                                                    : Consts::Scene::MainGame);
}

void ApplyStore(engine::World& world, const StartPlan& plan) {
    for (const auto& [key, value] : plan.store) {
        world.GetStore().SetInt(key, value);
    }
}

engine::ReplayStart RecordedStart(engine::World& world, const StartPlan& plan) {
    engine::ReplayStart start;
    start.scene = plan.scene;
    start.mode = plan.mode;
    start.seed = plan.seed;
    start.store[PlayerDataManager::LEVEL_DATA_KEY] =
        world.GetStore().GetInt(PlayerDataManager::LEVEL_DATA_KEY, 1);
    return start;
}

void AddGameSummary(engine::World& world, nlohmann::ordered_json& line) {
    const MainGameManager* manager = MainGameManager::Instance();
    line["gameState"] = manager != nullptr
                            ? nlohmann::ordered_json(MainGameManager::StateName(manager->GameState()))
                            : nlohmann::ordered_json();
    line["storedLevel"] = world.GetStore().GetInt(PlayerDataManager::LEVEL_DATA_KEY, 1);
}

} // namespace app
