// Runs the game on a browser page: WebGL 2 on the page's canvas, touch and mouse as the finger.
#pragma once

#include "app/Options.h"

#include <filesystem>
#include <iosfwd>

namespace app {

// Starts the game and hands the loop to the browser; returns only when it cannot start (the exit
// code). The page asks `topple_state_line()` for the state line of the running game at any time.
int RunInBrowser(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
                 std::ostream& err);

} // namespace app
