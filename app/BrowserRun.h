// Runs the game on a browser page: WebGL 2 on the page's canvas, touch and mouse as the finger.
#pragma once

#include "app/Options.h"

#include <filesystem>
#include <iosfwd>

namespace app {

// Starts the game and hands the loop to the browser; returns only when it cannot start (the exit
// code). The page asks `topple_state_line()` for the state line of the running game at any time,
// and `topple_run_replay()` for the replay file of the run so far, which it shares as a link: the
// page's runs are always recorded (to a file in memory, unless --record names one).
int RunInBrowser(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
                 std::ostream& err);

} // namespace app
