// Runs a scene with a fixed step and no window, then reports the world's state as one JSON line.
#pragma once

#include "app/Options.h"

#include <iosfwd>

namespace app {

inline constexpr const char* kBootScene = "Boot";
inline constexpr int kDefaultHeadlessFrames = 600;

// Finds the program's content, fonts and pictures (engine/core/BundledFiles.h) and keeps them as
// the bundled folders; returns the content folder, --content-dir when given.
std::filesystem::path FindContentDir(const Options& options, const char* argv0);

// Returns the process exit code; the state line goes to `out`, problems to `err`.
int RunHeadless(const Options& options, const std::filesystem::path& contentDir, std::ostream& out,
                std::ostream& err);

} // namespace app
