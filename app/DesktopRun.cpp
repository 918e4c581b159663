#include "app/DesktopRun.h"

#include "app/GameStart.h"
#include "app/HeadlessRun.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Recorder.h"
#include "engine/input/Replay.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/platform/OffscreenPlatform.h"
#include "engine/render/RenderSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>

namespace app {

namespace {

// A replay counts frames, so it plays at the step it was recorded with; headless runs use it too.
constexpr float kReplayStep = 1.0f / 60.0f;

bool WriteCapture(const engine::Image& picture, const std::filesystem::path& file, std::ostream& err) {
    std::error_code code;
    std::filesystem::create_directories(file.parent_path(), code);
    std::string error;
    if (picture.Empty() || !picture.WritePng(file, false, error)) {
        err << "topple: the last frame could not be captured: "
            << (picture.Empty() ? std::string("nothing was drawn") : error) << "\n";
        return false;
    }
    return true;
}

} // namespace

int RunDesktop(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
               std::ostream& err) {
    if (!options.capture.empty() && options.frames <= 0) {
        err << "topple: --capture needs --frames N\n";
        return 2;
    }
    std::string why;
    std::unique_ptr<engine::GlfwPlatform> window = engine::GlfwPlatform::Open(engine::WindowSettings{}, why);
    if (!window) {
        if (!options.capture.empty()) {
            err << "topple: no display for --capture (" << why << ")\n";
            return 1;
        }
        err << "topple: no display (" << why << "), so the game runs headless\n";
        return RunHeadless(options, contentDir, out, err);
    }
    return RunOnPlatform(*window, options, contentDir, out, err);
}

int RunOffscreen(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
                 std::ostream& err) {
    if (options.frames <= 0) {
        err << "topple: --capture needs --frames N\n";
        return 2;
    }
    std::string why;
    std::unique_ptr<engine::OffscreenPlatform> offscreen = engine::OffscreenPlatform::Open(
        {engine::kHeadlessScreen.width, engine::kHeadlessScreen.height}, kReplayStep, why);
    if (!offscreen) {
        err << "topple: nothing to draw with for --capture (" << why << ")\n";
        return 1;
    }
    return RunOnPlatform(*offscreen, options, contentDir, out, err);
}

int RunOnPlatform(engine::Platform& platform, const Options& options, const std::filesystem::path& contentDir,
                  std::ostream& out, std::ostream& err) {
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
    if (replay) {
        input.Attach(std::move(replay));
    } else if (std::unique_ptr<engine::InputBackend> live = platform.CreateInput()) {
        input.Attach(std::move(live));
    }
    engine::Recorder* recorder = nullptr;
    if (!options.record.empty()) {
        recorder = &input.Attach(std::make_unique<engine::Recorder>(input.Detach(), options.record));
        recorder->SetStart(recordedStart);
    }
    auto& render = world.GetSystem<engine::RenderSystem>();
    render.Attach(platform, contentDir);

    const bool replaying = !options.replay.empty();
    int frame = 0;
    bool captured = true;
    platform.Run([&](float delta) {
        const auto start = std::chrono::steady_clock::now();
        world.Step(replaying ? kReplayStep : delta);
        ++frame;
        render.FinishFrame();
        const bool last = options.frames > 0 && frame >= options.frames;
        if (last && !options.capture.empty()) {
            captured = WriteCapture(
                render.ReadFrame(),
                options.capture / (world.SceneName() + "_" + std::to_string(frame) + ".png"), err);
        }
        render.ReportFrameTimes(
            delta, std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count());
        return !last;
    });
    if (recorder != nullptr && !recorder->Close()) {
        err << "topple: the input could not be recorded to " << options.record.string() << "\n";
        return 1;
    }
    if (options.frames > 0) {
        char hash[19];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(world.StateHash()));
        nlohmann::ordered_json line = {
            {"scene", world.SceneName()},         {"frames", frame}, {"seed", plan.seed},
            {"objects", world.LiveObjectCount()}, {"hash", hash},    {"drawCalls", render.DrawCalls()}};
        AddGameSummary(world, line);
        out << line.dump() << std::endl;
    }
    return captured ? 0 : 1;
}

} // namespace app
