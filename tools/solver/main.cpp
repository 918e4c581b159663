// topple_solver: finds a replay that wins a level (or, with --lose, one that loses it by walking
// into an obstacle) by simulating headless runs, and writes it in the replay format.
#include "app/OptionParser.h"
#include "tools/solver/QuietLog.h"
#include "tools/solver/Solver.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    solver::Search search;
    search.contentDir = TOPPLE_CONTENT_DIR;
    std::string out;
    bool help = false;
    app::OptionParser parser;
    parser.Value("--mode", "book|runner  the kind of level (default: book)", [&search](const std::string& v) {
        if (v != "book" && v != "runner") {
            return std::string("--mode takes book or runner");
        }
        search.kind = v == "runner" ? solver::Kind::Runner : solver::Kind::Book;
        return std::string();
    });
    parser.Value("--level", "N  the level number (default: 1)", [&search](const std::string& v) {
        if (!app::OptionParser::ReadNumber(v, search.level) || search.level < 1) {
            return std::string("--level takes a whole number above 0");
        }
        return std::string();
    });
    parser.Value("--seed", "S  seed of the random source (default: 1)", [&search](const std::string& v) {
        return app::OptionParser::ReadNumber(v, search.seed)
                   ? std::string()
                   : std::string("--seed takes a whole number from 0 up");
    });
    parser.Value("--wait", "SECONDS  how long the start screen stays up before the first tap (default: 0)",
                 [&search](const std::string& v) {
                     char* end = nullptr;
                     search.startWait = std::strtof(v.c_str(), &end);
                     if (v.empty() || *end != '\0' ||
                         !(search.startWait >= 0.0f && search.startWait <= 600.0f)) {
                         return std::string("--wait takes seconds from 0 to 600");
                     }
                     return std::string();
                 });
    parser.Value("--out", "FILE  write the replay found to FILE", [&out](const std::string& v) {
        out = v;
        return std::string();
    });
    parser.Value("--content-dir", "DIR  read the game from DIR (default: the source tree's content)",
                 [&search](const std::string& v) {
                     search.contentDir = v;
                     return std::string();
                 });
    parser.Flag("--lose", "find a run that walks into an obstacle instead",
                [&search] { search.lose = true; });
    parser.Flag("--still", "play the level without steering at all", [&search] { search.still = true; });
    parser.Flag("--help", "show this text", [&help] { help = true; });
    const std::string usage = "usage: topple_solver [options]\n";
    if (const std::string error = parser.Parse({argv + 1, argv + argc}); !error.empty()) {
        std::cerr << "topple_solver: " << error << "\n" << parser.Usage(usage);
        return 2;
    }
    if (help) {
        std::cout << parser.Usage(usage);
        return 0;
    }
    solver::ShowOnlyTrouble();
    const auto begin = std::chrono::steady_clock::now();
    const std::optional<solver::Found> found = solver::Solve(search);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const char* kind = search.kind == solver::Kind::Runner ? "runner" : "book";
    if (!found) {
        std::cerr << "topple_solver: no " << (search.lose ? "losing" : "winning") << " line found for "
                  << kind << " level " << search.level << " (" << seconds << " s)\n";
        return 1;
    }
    const char* result = found->outcome.result == solver::Result::Won ? "won" : "lost";
    std::cout << kind << " level " << search.level << (search.still ? " standing still" : "") << ": "
              << result << " at frame " << found->outcome.endFrame << ", replay of "
              << found->outcome.lastFrame << " frames; " << found->runs << " runs, " << found->frames
              << " frames simulated in " << seconds << " s\n";
    if (!out.empty()) {
        std::ofstream file(out, std::ios::binary);
        file << found->replay.ToJson();
        if (!file) {
            std::cerr << "topple_solver: cannot write " << out << "\n";
            return 1;
        }
    }
    return 0;
}
