/*
 * Opens something to draw on, a window or an offscreen target, and plays the game through the
 * platform session code. The window path falls back to a headless run when there is no display,
 * except when a capture is wanted, since that needs a drawn frame. Exit code 2 stands for options
 * that do not go together and 1 for having nothing to draw with.
 */
#include "app/DesktopRun.h"

#include "app/ContentReload.h"
#include "app/HeadlessRun.h"
#include "app/PlatformRun.h"
#include "engine/core/StepPacer.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/platform/OffscreenPlatform.h"

#include <ostream>

namespace app {

int RunDesktop(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
               std::ostream& err) {
    // Checked before a window opens, because the capture is the last frame of a counted run and an
    // endless run has none.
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
    int exitCode = 0;
    const std::shared_ptr<PlatformSession> session =
        PlatformSession::Start(*window, options, contentDir, out, err, exitCode);
    if (!session) {
        return exitCode;
    }
    // R reloads the level files and restarts the scene with them.
    session->OnKey(engine::Key::R,
                   [&contentDir, &err](engine::World& world) { ReloadContent(world, contentDir, err); });
    // The handler for R refers to the caller's `contentDir` and `err`, so both must last as long
    // as the session can call it.
    return session->Run();
}

int RunOffscreen(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
                 std::ostream& err) {
    if (options.frames <= 0) {
        err << "topple: --capture needs --frames N\n";
        return 2;
    }
    std::string why;
    // Uses the same screen size and fixed step as a headless run.
    std::unique_ptr<engine::OffscreenPlatform> offscreen = engine::OffscreenPlatform::Open(
        {engine::kHeadlessScreen.width, engine::kHeadlessScreen.height}, engine::kFixedStep, why);
    if (!offscreen) {
        err << "topple: nothing to draw with for --capture (" << why << ")\n";
        return 1;
    }
    return RunOnPlatform(*offscreen, options, contentDir, out, err);
}

} // namespace app
