// Reloads a running game's content from disk: the level data files turned into templates again
// where the generator is at hand, every template read anew, the scene restarted.
#pragma once

#include "engine/core/World.h"

#include <filesystem>
#include <ostream>

namespace app {

// When `contentDir` is a source tree's content folder (tools/levels/build_content.py beside it),
// runs the generator on it first; a level file it refuses is reported on `err` by the generator and
// that level's template stays as it was. Then drops the world's templates and loads its scene
// again at the end of the frame, which builds the level anew.
void ReloadContent(engine::World& world, const std::filesystem::path& contentDir, std::ostream& err);

} // namespace app
