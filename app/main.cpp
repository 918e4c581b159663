// Entry point of `topple`: parses the command line and starts the chosen back end.
#include "app/HeadlessRun.h"
#include "app/Options.h"
#if defined(__EMSCRIPTEN__)
#include "app/BrowserRun.h"
#else
#include "app/DesktopRun.h"
#endif

#include <iostream>
#include <string>
#include <vector>

// Usage errors return 2 before any back end starts, and help returns 0; otherwise the chosen back
// end's result is the exit code.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseOptions(arguments);
    if (!parsed.options) {
        std::cerr << "topple: " << parsed.error << "\n" << app::UsageText();
        return 2;
    }
    const app::Options& options = *parsed.options;
    if (options.help) {
        std::cout << app::UsageText();
        return 0;
    }
    // The page sheet is written into the capture folder, so it cannot do without one.
    if (options.capturePages && options.capture.empty()) {
        std::cerr << "topple: --capture-pages needs --capture DIR\n";
        return 2;
    }
    const std::filesystem::path contentDir = app::FindContentDir(options, argv[0]);
#if defined(__EMSCRIPTEN__)
    if (!options.headless) {
        return app::RunInBrowser(options, contentDir, std::cout, std::cerr);
    }
    if (!options.capture.empty()) {
        std::cerr << "topple: --capture needs a drawing surface, which a headless run in the browser build "
                     "has not\n";
        return 2;
    }
#else
    if (!options.headless) {
        return app::RunDesktop(options, contentDir, std::cout, std::cerr);
    }
    // A capture needs a surface to draw on even without a window, so this headless run goes
    // offscreen. Without a capture it falls through to RunHeadless, which the browser build
    // shares.
    if (!options.capture.empty()) {
        return app::RunOffscreen(options, contentDir, std::cout, std::cerr);
    }
#endif
    return app::RunHeadless(options, contentDir, std::cout, std::cerr);
}
