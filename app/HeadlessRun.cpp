/*
 * Plays a counted run from start to end in one call, without drawing. The input chain is put
 * together after the scene has loaded and before the first frame: a replay at the bottom if there
 * is one, a recorder around it if asked for. Failures return 1 and write no state line.
 */
#include "app/HeadlessRun.h"

#include "app/GameStart.h"
#include "engine/core/BundledFiles.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Recorder.h"
#include "engine/input/Replay.h"

#include <algorithm>
#include <ostream>

namespace app {

std::filesystem::path FindContentDir(const Options& options, const char* argv0) {
    // A program started through PATH has only its name in argv[0]; the kernel knows where it is.
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        program = argv0;
    }
    // Set even when --content-dir is given, because that option replaces only the content folder,
    // not the bundled fonts and pictures.
    engine::SetBundled(engine::FindBundledFolders(program));
    return options.contentDir.empty() ? engine::Bundled().content : options.contentDir;
}

int RunHeadless(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
                std::ostream& err) {
    std::unique_ptr<engine::Replay> replay;
    if (!LoadReplay(options, err, replay)) {
        return 1;
    }
    const StartPlan plan = PlanStart(options, replay.get());
    ApplyMode(plan);
    engine::World world(WorldSettingsFor(options, contentDir, plan));
    engine::ReplayStart recordedStart;
    if (!OpenStartScene(world, plan, contentDir, err, recordedStart)) {
        return 1;
    }
    auto& input = world.GetSystem<engine::InputSystem>();
    int replayFrames = 0;
    if (replay) {
        // The length is read before the replay is moved away. At least 1, so that an empty replay
        // is not taken for no replay below.
        replayFrames = std::max(1, replay->Length());
        input.Attach(std::move(replay));
    }
    engine::Recorder* recorder = nullptr;
    if (!options.record.empty()) {
        // The recorder takes over the source attached so far, so a replay can be played and
        // recorded in the same run. The input system owns the recorder; this pointer only borrows
        // it.
        recorder = &input.Attach(std::make_unique<engine::Recorder>(input.Detach(), options.record));
        recorder->SetStart(recordedStart);
    }
    // For a replay of 250 frames, `--frames 100` runs 100 and no --frames runs 250; with neither
    // it is 600.
    const int frames = options.frames > 0 ? options.frames
                       : replayFrames > 0 ? replayFrames
                                          : kDefaultHeadlessFrames;
    world.Run(frames);
    if (recorder != nullptr && !recorder->Close()) {
        err << "topple: the input could not be recorded to " << options.record.string() << "\n";
        return 1;
    }

    out << StateLine(world, frames, plan.seed).dump() << std::endl;
    return 0;
}

} // namespace app
