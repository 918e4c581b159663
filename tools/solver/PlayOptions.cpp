/*
 * Registers the shared options on a tool's parser, with handlers that write straight into the
 * caller's variables.
 */
#include "tools/solver/PlayOptions.h"

#include <cstdlib>
#include <string>

namespace solver {

void AddPlayOptions(app::OptionParser& parser, float& startWait, std::filesystem::path& contentDir) {
    parser.Value("--wait", "SECONDS  how long the start screen stays up before the first tap (default: 0)",
                 [&startWait](const std::string& v) {
                     char* end = nullptr;
                     startWait = std::strtof(v.c_str(), &end);
                     // An empty text has to be tested by itself, since its end is also the
                     // terminator. The range is tested in the negative so that NaN, which fails
                     // every comparison, is refused too.
                     if (v.empty() || *end != '\0' || !(startWait >= 0.0f && startWait <= 600.0f)) {
                         return std::string("--wait takes seconds from 0 to 600");
                     }
                     return std::string();
                 });
    parser.Value("--content-dir", "DIR  read the game from DIR (default: the source tree's content)",
                 [&contentDir](const std::string& v) {
                     contentDir = v;
                     return std::string();
                 });
}

} // namespace solver
