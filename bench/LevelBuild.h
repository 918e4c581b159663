// Builds one level as a win does, or only parses its template's JSON, for the timing of both in
// the benchmarks and in the browser build's timing program.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {
class World;
}

namespace bench {

// "BookLevel/BookLevel_N" or "RunnerLevel/RunnerLevel_N".
std::string LevelTemplate(bool runner, int level);

// The world reads the level's template from its content folder (a world that has not read it
// before reads the file), clones it and runs its first frame; returns the objects then alive (0
// when the template could not be read).
std::size_t BuildLevel(engine::World& world, const std::string& levelTemplate);

// Reads the same template file and parses its JSON, nothing more; returns the top-level keys.
std::size_t ParseLevelJson(const std::filesystem::path& contentDir, const std::string& levelTemplate);

} // namespace bench
