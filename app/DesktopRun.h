// Runs the game in a desktop window, the mouse standing in for the finger, until the window closes
// or the frame count is reached; with no display it says so and runs headless instead.
#pragma once

#include "app/Options.h"

#include <filesystem>
#include <iosfwd>

namespace app {

// Returns the process exit code; a run with --frames ends with the state line on `out`.
int RunDesktop(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
               std::ostream& err);

// A headless run that still draws, for --capture without a display: the headless screen and
// step, drawn offscreen.
int RunOffscreen(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
                 std::ostream& err);

} // namespace app
