#include "app/HeadlessRun.h"

#include "app/GameStart.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Recorder.h"
#include "engine/input/Replay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace app {

std::filesystem::path FindContentDir(const Options& options, const char* argv0) {
    if (!options.contentDir.empty()) {
        return options.contentDir;
    }
    std::error_code error;
    const std::filesystem::path beside =
        std::filesystem::weakly_canonical(std::filesystem::path(argv0), error).parent_path() / "content";
    if (!error && std::filesystem::is_directory(beside / "scenes", error)) {
        return beside;
    }
    return TOPPLE_CONTENT_DIR;
}

int RunHeadless(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
                std::ostream& err) {
    std::unique_ptr<engine::Replay> replay;
    if (!options.replay.empty()) {
        engine::Replay::LoadResult loaded = engine::Replay::Load(options.replay);
        if (!loaded.replay) {
            err << "topple: " << loaded.error << "\n";
            return 1;
        }
        if (!loaded.warning.empty()) {
            err << "topple: " << loaded.warning << "\n";
        }
        replay = std::move(loaded.replay);
    }
    const StartPlan plan = PlanStart(options, replay.get());
    ApplyMode(plan);
    engine::WorldSettings settings;
    settings.contentDir = contentDir;
    settings.storeFile = engine::Store::DefaultFile(options.dataDir);
    settings.seed = plan.seed;
    engine::World world(settings);
    if (!world.SceneExists(plan.scene)) {
        err << "topple: no scene \"" << plan.scene << "\" in " << (contentDir / "scenes").string() << "\n";
        return 1;
    }
    ApplyStore(world, plan);
    const engine::ReplayStart recordedStart = RecordedStart(world, plan);
    if (!world.LoadSceneNow(plan.scene)) {
        err << "topple: the scene \"" << plan.scene << "\" could not be loaded\n";
        return 1;
    }
    auto& input = world.GetSystem<engine::InputSystem>();
    int replayFrames = 0;
    if (replay) {
        replayFrames = std::max(1, replay->Length());
        input.Attach(std::move(replay));
    }
    engine::Recorder* recorder = nullptr;
    if (!options.record.empty()) {
        recorder = &input.Attach(std::make_unique<engine::Recorder>(input.Detach(), options.record));
        recorder->SetStart(recordedStart);
    }
    const int frames = options.frames > 0 ? options.frames
                       : replayFrames > 0 ? replayFrames
                                          : kDefaultHeadlessFrames;
    world.Run(frames);
    if (recorder != nullptr && !recorder->Close()) {
        err << "topple: the input could not be recorded to " << options.record.string() << "\n";
        return 1;
    }

    char hash[19];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(world.StateHash()));
    nlohmann::ordered_json line = {{"scene", world.SceneName()},
                                   {"frames", frames},
                                   {"seed", plan.seed},
                                   {"objects", world.LiveObjectCount()},
                                   {"hash", hash}};
    AddGameSummary(world, line);
    out << line.dump() << std::endl;
    return 0;
}

} // namespace app
