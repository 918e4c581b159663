// The options that the tools playing levels headless take alike.
#pragma once

#include "app/OptionParser.h"

#include <filesystem>

namespace solver {

// --wait (seconds the start screen stays up before the first tap) and --content-dir.
void AddPlayOptions(app::OptionParser& parser, float& startWait, std::filesystem::path& contentDir);

} // namespace solver
