#include "app/BrowserRun.h"

#include "app/PlatformRun.h"
#include "engine/platform/WebPlatform.h"

#include <emscripten.h>

#include <memory>
#include <ostream>
#include <string>

namespace app {

namespace {

// The page's game, for the state line the page may ask for.
std::weak_ptr<PlatformSession> g_session;

} // namespace

int RunInBrowser(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
                 std::ostream& err) {
    std::string why;
    // The loop outlives this function, and so must the platform it draws on.
    static std::unique_ptr<engine::WebPlatform> page;
    // A run that stops after a number of frames leaves its last picture to be looked at.
    page = engine::WebPlatform::Open(engine::WindowSettings{.keepPicture = options.frames > 0}, why);
    if (!page) {
        err << "topple: " << why << "\n";
        return 1;
    }
    Options recorded = options;
    if (recorded.record.empty()) {
        recorded.record = "/tmp/topple-run.json";
    }
    int exitCode = 0;
    const std::shared_ptr<PlatformSession> session =
        PlatformSession::Start(*page, recorded, contentDir, out, err, exitCode);
    if (!session) {
        return exitCode;
    }
    g_session = session;
    return session->Run();
}

} // namespace app

// The state line of the page's game as JSON text, or "null" before it has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* topple_state_line() {
    static std::string text;
    const std::shared_ptr<app::PlatformSession> session = app::g_session.lock();
    text = session ? session->StateLine().dump() : "null";
    return text.c_str();
}

// The replay file of the page's run so far, or "" before it has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* topple_run_replay() {
    static std::string text;
    const std::shared_ptr<app::PlatformSession> session = app::g_session.lock();
    text = session ? session->RecordingSoFar() : std::string();
    return text.c_str();
}
