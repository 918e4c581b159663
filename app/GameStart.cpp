/*
 * Settles what a run starts from and carries it into the game. The order is LoadReplay, PlanStart,
 * ApplyMode, then a world made from WorldSettingsFor, then OpenStartScene. ApplyMode sets state
 * outside the world, while stored values need the world's store and so wait for it. StateLine only
 * reads the world and the game manager, at whatever point it is called.
 */
#include "app/GameStart.h"

#include "app/HeadlessRun.h"
#include "engine/core/Store.h"
#include "game/flow/Consts.h"
#include "game/flow/InitScene.h"
#include "game/flow/MainGameManager.h"
#include "game/flow/PlayerDataManager.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <random>

namespace app {

bool LoadReplay(const Options& options, std::ostream& err, std::unique_ptr<engine::Replay>& replay) {
    // Cleared first, so the caller holds null after a failure as well as without --replay. A
    // warning, unlike an error, still hands the replay over.
    replay.reset();
    if (options.replay.empty()) {
        return true;
    }
    engine::Replay::LoadResult loaded = engine::Replay::Load(options.replay);
    if (!loaded.replay) {
        err << "topple: " << loaded.error << "\n";
        return false;
    }
    if (!loaded.warning.empty()) {
        err << "topple: " << loaded.warning << "\n";
    }
    replay = std::move(loaded.replay);
    return true;
}

StartPlan PlanStart(const Options& options, const engine::Replay* replay) {
    // An empty start stands in for a missing replay, so the choices below need no null checks.
    const engine::ReplayStart none;
    const engine::ReplayStart& start = replay != nullptr ? replay->Start() : none;
    StartPlan plan;
    plan.scene = !options.scene.empty() ? options.scene : !start.scene.empty() ? start.scene : kBootScene;
    plan.mode = !options.mode.empty() ? options.mode : start.mode;
    // `seedGiven` is asked because the value alone cannot tell a typed seed from the default. With
    // a replay recorded at seed 9, `--seed 1` gives 1 and no --seed gives 9.
    plan.seed = options.seedGiven  ? options.seed
                : start.seed       ? *start.seed
                : options.headless ? options.seed
                                   : FreshSeed();
    plan.store = start.store;
    // Comes from the command line alone; a replay carries its level among the stored values
    // instead.
    plan.level = options.level;
    return plan;
}

std::uint64_t FreshSeed() {
    std::uint64_t seed = 0;
    try {
        std::random_device entropy;
        // Two 32-bit draws fill the high and low halves of the seed.
        seed = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
    } catch (const std::exception&) {
        // std::random_device throws when the system has no source to offer.
        seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
    // Keeps the low 53 bits, so the largest seed is 9007199254740991.
    return seed & ((std::uint64_t{1} << 53) - 1);
}

void ApplyMode(const StartPlan& plan) {
    // An empty mode, as when neither the options nor a replay name one, goes to MainGame.
    InitScene::SetTargetScene(plan.mode == "runner" ? Consts::Scene::RunnerMainGame
                                                    : Consts::Scene::MainGame);
    PlayerDataManager::SetSessionLevel(plan.level);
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
    // The level is recorded as a stored value, so a replay needs no --level. With `--level 7` over
    // a stored 3 it notes 7; without --level it notes 3, or 1 when the store has no level.
    start.store[PlayerDataManager::LEVEL_DATA_KEY] =
        plan.level ? *plan.level : world.GetStore().GetInt(PlayerDataManager::LEVEL_DATA_KEY, 1);
    return start;
}

nlohmann::ordered_json StateLine(engine::World& world, int frames, std::uint64_t seed,
                                 std::optional<int> drawCalls) {
    // Sixteen hex digits and the closing null take 17 of these 19 characters.
    char hash[19];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(world.StateHash()));
    nlohmann::ordered_json line = {{"scene", world.SceneName()},
                                   {"frames", frames},
                                   {"seed", seed},
                                   {"objects", world.LiveObjectCount()},
                                   {"hash", hash}};
    if (drawCalls) {
        line["drawCalls"] = *drawCalls;
    }
    // Without a manager both keys stay in the line with a JSON null, whereas "drawCalls" is left
    // out when there is no count.
    const MainGameManager* manager = MainGameManager::Instance();
    line["gameState"] = manager != nullptr
                            ? nlohmann::ordered_json(MainGameManager::StateName(manager->GameState()))
                            : nlohmann::ordered_json();
    line["level"] =
        manager != nullptr ? nlohmann::ordered_json(manager->BuiltLevel()) : nlohmann::ordered_json();
    // Can differ from "level", since --level plays a level without storing it.
    line["storedLevel"] = world.GetStore().GetInt(PlayerDataManager::LEVEL_DATA_KEY, 1);
    return line;
}

engine::WorldSettings WorldSettingsFor(const Options& options, const std::filesystem::path& contentDir,
                                       const StartPlan& plan) {
    engine::WorldSettings settings;
    settings.contentDir = contentDir;
    settings.storeFile = engine::Store::DefaultFile(options.dataDir);
    settings.seed = plan.seed;
    return settings;
}

bool OpenStartScene(engine::World& world, const StartPlan& plan, const std::filesystem::path& contentDir,
                    std::ostream& err, engine::ReplayStart& recorded) {
    if (!world.SceneExists(plan.scene)) {
        err << "topple: no scene \"" << plan.scene << "\" in " << (contentDir / "scenes").string() << "\n";
        return false;
    }
    // The store is written first because RecordedStart reads the level from it. The start is noted
    // before the scene loads, so nothing the scene does to the store can get into it.
    ApplyStore(world, plan);
    recorded = RecordedStart(world, plan);
    if (!world.LoadSceneNow(plan.scene)) {
        err << "topple: the scene \"" << plan.scene << "\" could not be loaded\n";
        return false;
    }
    return true;
}

} // namespace app
