/*
 * Drives one game session on a platform that draws. Start plans the run, opens the scene and hangs
 * input, an optional recorder, the renderer and sound on one State; Run then gives the platform a
 * callback into Frame. Frame turns elapsed time into fixed steps, runs key actions after each
 * step, draws, and takes the captures that are due. Finish closes the outputs and is reached from
 * the last Frame or from Run, whichever comes first. A session exists only after Start has
 * succeeded, so the frames can rely on the renderer being set.
 */
#include "app/PlatformRun.h"

#include "app/ContactSheet.h"
#include "app/GameStart.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/core/StepPacer.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Recorder.h"
#include "engine/input/Replay.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "game/flow/MainGameManager.h"

#include <chrono>
#include <ostream>
#include <utility>
#include <vector>

namespace app {

namespace {

// The folder error in `code` is not reported; a folder that could not be made shows as a failed
// PNG write instead. An empty picture never reaches WritePng, so its message is supplied here.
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

// Where the first level of the run stands: the page falling, how long a fall takes, whether it is
// being played, and the level's name (KIND_LEVEL). No page once the scene has moved on.
struct PageFall {
    std::int32_t page = -1;
    float fallTime = 0.0f;
    bool playing = false;
};

// The first manager met is stored in `first`, and later calls answer for that one alone: with
// another manager, or none, the page is -1. `name` is then left as it was, so the sheet still
// carries the first level's name at the end.
PageFall CurrentFall(engine::Handle<MainGameManager>& first, std::string& name) {
    MainGameManager* manager = MainGameManager::Instance();
    if (manager == nullptr || (first.WasSet() && manager != first.Get())) {
        return {};
    }
    first = manager;
    const bool playing = manager->InGameState(MainGameManager::GAME_STATE::PLAYING);
    const std::string level = std::to_string(manager->BuiltLevel());
    if (const BookLevel* book = manager->CurrentBookLevel()) {
        name = "book_" + level;
        return {book->CurrentFallingIndex(), book->m_pageFallingTime, playing};
    }
    if (const RunnerLevel* runner = manager->CurrentRunnerLevel()) {
        name = "runner_" + level;
        return {runner->CurrentFallingIndex(), runner->m_pageFallingTime, playing};
    }
    return {};
}

// A page is shown this far into its fall: its obstacles have nearly come down.
constexpr float kPageShotPart = 0.85f;

// Without a device (a machine with no sound card, a virtual display) the game plays on, silent.
void AttachSound(engine::World& world, std::ostream& err) {
    std::string problem;
    if (std::unique_ptr<engine::OpenAlAudio> device = engine::OpenAlAudio::Open(problem)) {
        world.GetSystem<engine::AudioSystem>().Attach(std::move(device));
    } else {
        err << "topple: playing without sound (" << problem << ")\n";
    }
}

} // namespace

// The options are copied, but platform, out and err are references that must outlive the session.
struct PlatformSession::State {
    State(engine::Platform& platform, const Options& options, const engine::WorldSettings& settings,
          std::ostream& out, std::ostream& err)
        : platform(platform), options(options), world(settings), out(out), err(err) {}

    engine::Platform& platform;
    const Options options;
    engine::World world;
    std::ostream& out;
    std::ostream& err;
    std::uint64_t seed = 1;
    // Neither pointer owns anything: the recorder is handed to the input system and the renderer
    // is a system of `world`.
    engine::Recorder* recorder = nullptr;
    engine::RenderSystem* render = nullptr;
    engine::StepPacer pacer;
    // The next of options.frameTimes to use.
    std::size_t nextFrameTime = 0;
    std::vector<std::pair<engine::Key, std::function<void(engine::World&)>>> keyActions;
    // --capture-pages: the first level's game manager, the page falling, the step its fall was first
    // seen being played, whether it has been shot, the frames so far.
    engine::Handle<MainGameManager> pagesOf;
    std::int32_t pageFalling = -1;
    int pageSeenAt = 0;
    bool pageShot = false;
    std::string pagesName;
    ContactSheet pages;
    // Counts simulation steps, not shown frames; --frames and the page timing both go by it.
    int frame = 0;
    bool finished = false;
    int exitCode = 0;
};

std::shared_ptr<PlatformSession> PlatformSession::Start(engine::Platform& platform, const Options& options,
                                                        const std::filesystem::path& contentDir,
                                                        std::ostream& out, std::ostream& err, int& exitCode) {
    // Failure is the preset, so each early return below reports 1.
    exitCode = 1;
    std::unique_ptr<engine::Replay> replay;
    if (!LoadReplay(options, err, replay)) {
        return nullptr;
    }
    // The plan reads the replay, so it is made before the replay is moved into the input system.
    const StartPlan plan = PlanStart(options, replay.get());
    ApplyMode(plan);
    auto state =
        std::make_unique<State>(platform, options, WorldSettingsFor(options, contentDir, plan), out, err);
    // The reference stays good when `state` moves into the session, because the State itself stays
    // where it is on the heap.
    engine::World& world = state->world;
    state->seed = plan.seed;
    engine::ReplayStart recordedStart;
    if (!OpenStartScene(world, plan, contentDir, err, recordedStart)) {
        return nullptr;
    }
    auto& input = world.GetSystem<engine::InputSystem>();
    // A replay takes precedence: with one loaded, the platform is not asked for input at all.
    if (replay) {
        input.Attach(std::move(replay));
    } else if (std::unique_ptr<engine::InputBackend> live = platform.CreateInput()) {
        input.Attach(std::move(live));
    }
    if (!options.record.empty()) {
        // The recorder is built around the backend detached from the input system, so this must
        // follow the attaching above. A played replay can thus be recorded too.
        state->recorder = &input.Attach(std::make_unique<engine::Recorder>(input.Detach(), options.record));
        state->recorder->SetStart(recordedStart);
    }
    state->render = &world.GetSystem<engine::RenderSystem>();
    state->render->Attach(platform, contentDir);
    if (platform.PlaysSound()) {
        AttachSound(world, err);
    }
    exitCode = 0;
    // make_shared cannot reach the private constructor. A shared_ptr must own the session before
    // Run calls shared_from_this.
    return std::shared_ptr<PlatformSession>(new PlatformSession(std::move(state)));
}

PlatformSession::PlatformSession(std::unique_ptr<State> state) : m_state(std::move(state)) {}

// Defined here because destroying the unique_ptr needs the complete State.
PlatformSession::~PlatformSession() = default;

int PlatformSession::Run() {
    // The loop may outlive this call (a browser runs it), so the frames hold the session.
    m_state->platform.Run([self = shared_from_this()](float delta) { return self->Frame(delta); });
    // Needed when the platform's loop ended before a last frame; if Frame has already finished the
    // session, this does nothing.
    Finish();
    return m_state->exitCode;
}

// Several actions may share a key and run in the order they were added. An action must not call
// OnKey itself, since Frame is iterating over keyActions at that moment.
void PlatformSession::OnKey(engine::Key key, std::function<void(engine::World&)> action) {
    m_state->keyActions.emplace_back(key, std::move(action));
}

bool PlatformSession::Frame(float delta) {
    State& s = *m_state;
    // A platform that asks for another frame after the last one is told to stop, and nothing is
    // stepped or drawn.
    if (s.finished) {
        return false;
    }
    // With times {0.01, 0.03} the shown frames count as 0.01, 0.03, 0.01 and so on, whatever the
    // platform measured.
    if (!s.options.frameTimes.empty()) {
        delta = s.options.frameTimes[s.nextFrameTime];
        s.nextFrameTime = (s.nextFrameTime + 1) % s.options.frameTimes.size();
    }
    const auto start = std::chrono::steady_clock::now();
    const int steps = s.pacer.Advance(delta);
    bool last = false;
    // Stopping at `last` keeps the count exact: at step 99 of 100, a frame worth three steps runs
    // just one.
    for (int i = 0; i < steps && !last; ++i) {
        s.world.Step(engine::kFixedStep, engine::World::FrameDrawing::Skip);
        ++s.frame;
        // Keys are checked after each step, so several steps sharing one drawing still each get
        // their own check.
        auto& input = s.world.GetSystem<engine::InputSystem>();
        if (input.KeyDown(engine::Key::F3)) {
            s.render->SetOverlayVisible(!s.render->OverlayVisible());
        }
        for (const auto& [key, action] : s.keyActions) {
            if (input.KeyDown(key)) {
                action(s.world);
            }
        }
        last = s.options.frames > 0 && s.frame >= s.options.frames;
    }
    bool shootPage = false;
    if (s.options.capturePages) {
        const PageFall fall = CurrentFall(s.pagesOf, s.pagesName);
        // A new page restarts the count. So does a stretch that is not being played: it holds
        // pageFalling at -1, which blocks shots, and the same page counts from zero once play
        // resumes.
        if (fall.page != s.pageFalling || !fall.playing) {
            s.pageFalling = fall.playing ? fall.page : -1;
            s.pageSeenAt = s.frame;
            s.pageShot = false;
        }
        // A fall of 2 s is shot once the steps since pageSeenAt add up to 1.7 s. The test runs
        // once per shown frame, so the shot may come a few steps late.
        shootPage =
            s.pageFalling >= 0 && !s.pageShot &&
            static_cast<float>(s.frame - s.pageSeenAt) * engine::kFixedStep >= kPageShotPart * fall.fallTime;
        s.pageShot = s.pageShot || shootPage;
    }
    // Every shown frame is drawn, also one that brought no step (a screen faster than the steps); a
    // headless run for the pages draws only the frames it keeps.
    if (!(s.options.headless && s.options.capturePages) || shootPage || last) {
        s.world.Draw();
        s.render->FinishFrame();
    }
    // Reading comes after drawing, and the condition above makes sure that a frame with a shot, or
    // the last one, was drawn.
    if (shootPage) {
        s.pages.Add(s.render->ReadFrame());
    }
    if (last && !s.options.capture.empty()) {
        // `capture` is a folder here: a scene named Game ending at step 600 gives Game_600.png.
        const std::filesystem::path file =
            s.options.capture / (s.world.SceneName() + "_" + std::to_string(s.frame) + ".png");
        if (!WriteCapture(s.render->ReadFrame(), file, s.err)) {
            s.exitCode = 1;
        }
    }
    // The measured time covers steps, drawing and any capture made in this frame.
    s.render->ReportFrameTimes(
        delta, std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count());
    // Finishing inside the frame means the outputs do not wait for platform.Run to return.
    if (last) {
        Finish();
    }
    return !last;
}

void PlatformSession::Finish() {
    State& s = *m_state;
    if (s.finished) {
        return;
    }
    // Set before the work, so the later call from Run cannot write or print a second time.
    s.finished = true;
    // pagesName is still empty if no level was ever met, hence the plain file name.
    if (s.options.capturePages &&
        !s.pages.Write(s.options.capture /
                           (s.pagesName.empty() ? "level_pages.png" : s.pagesName + "_pages.png"),
                       s.err)) {
        s.exitCode = 1;
    }
    // A recording that fails ends here without a state line, while a failed page sheet sets the
    // exit code and still prints it.
    if (s.recorder != nullptr && !s.recorder->Close()) {
        s.err << "topple: the input could not be recorded to " << s.options.record.string() << "\n";
        s.exitCode = 1;
        return;
    }
    if (s.options.frames > 0) {
        s.out << StateLine().dump() << std::endl;
    }
}

nlohmann::ordered_json PlatformSession::StateLine() const {
    // The qualifier is needed: a plain StateLine would find this member, not the free function.
    return app::StateLine(m_state->world, m_state->frame, m_state->seed, m_state->render->DrawCalls());
}

std::string PlatformSession::RecordingSoFar() const {
    return m_state->recorder != nullptr ? m_state->recorder->SoFar() : std::string();
}

int RunOnPlatform(engine::Platform& platform, const Options& options, const std::filesystem::path& contentDir,
                  std::ostream& out, std::ostream& err) {
    int exitCode = 0;
    // This local pointer holds the session until Run has returned its exit code.
    const std::shared_ptr<PlatformSession> session =
        PlatformSession::Start(platform, options, contentDir, out, err, exitCode);
    return session ? session->Run() : exitCode;
}

} // namespace app
