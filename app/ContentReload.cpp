/*
 * Runs the level generator as a child process where there is one, then empties the world's
 * resources and asks for the current scene again. The generator's result decides only what is said
 * on `err`; the reload goes on either way.
 */
#include "app/ContentReload.h"

#include "engine/core/Resources.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace app {

namespace {

// Runs python3 on the generator with the content folder, as arguments of its own (no shell);
// whether it ran and exited with 0.
bool RunGenerator(const std::filesystem::path& generator, const std::filesystem::path& contentDir,
                  std::ostream& err) {
    std::vector<std::string> words = {"python3", generator.string(), "--content", contentDir.string()};
    // These pointers lead into the strings of `words`, which must stay unchanged until the spawn.
    // The closing null ends the list for the child.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "python3", nullptr, nullptr, argv.data(), environ) != 0) {
        err << "topple: [ContentReload] python3 could not be started; the templates are read as they are\n";
        return false;
    }
    int status = 0;
    // The game stands still here until the child ends. Death by a signal counts as a refusal, like
    // a non-zero exit code.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        err << "topple: [ContentReload] the level generator refused a file (above); that level is read as it "
               "was\n";
        return false;
    }
    return true;
}

} // namespace

void ReloadContent(engine::World& world, const std::filesystem::path& contentDir, std::ostream& err) {
    const std::filesystem::path generator = contentDir / ".." / "tools" / "levels" / "build_content.py";
    std::error_code code;
    if (std::filesystem::is_regular_file(generator, code)) {
        RunGenerator(generator, contentDir, err);
    }
    // Clearing has to come before the load, or the scene could be built from templates already in
    // memory.
    world.Resources().Clear();
    world.LoadScene(world.SceneName());
}

} // namespace app
