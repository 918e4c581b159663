// topple_solver: finds a replay that wins a level (or, with --lose, one that loses it by walking
// into an obstacle) by simulating headless runs, and writes it in the replay format.
#include "app/OptionParser.h"
#include "tools/solver/PlayOptions.h"
#include "tools/solver/QuietLog.h"
#include "tools/solver/Solver.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

// Fills a Search from the command line, runs it and reports the result. Returns 0 on success and 1
// when no line is found or the file can't be written; the parser may end the program earlier with
// its own status.
int main(int argc, char** argv) {
    solver::Search search;
    // Set before parsing, so it stands unless an option changes it.
    search.contentDir = TOPPLE_CONTENT_DIR;
    std::string out;
    app::OptionParser parser;
    // The handlers write straight into search and out by reference, and return an empty string to
    // accept a value or a message to refuse it.
    parser.Value("--mode", "book|runner  the kind of level (default: book)", [&search](const std::string& v) {
        if (v != "book" && v != "runner") {
            return std::string("--mode takes book or runner");
        }
        search.kind = v == "runner" ? solver::Kind::Runner : solver::Kind::Book;
        return std::string();
    });
    parser.Value("--level", "N  the level number (default: 1)", [&search](const std::string& v) {
        // The range test runs only after a successful read, so 0 and negative levels are refused
        // with the same message as text.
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
    parser.Value("--out", "FILE  write the replay found to FILE", [&out](const std::string& v) {
        out = v;
        return std::string();
    });
    solver::AddPlayOptions(parser, search.startWait, search.contentDir);
    parser.Flag("--lose", "find a run that walks into an obstacle instead",
                [&search] { search.lose = true; });
    // Takes precedence over --lose in the search: the avatar's starting place fills the plan, and
    // either result is accepted.
    parser.Flag("--still", "play the level without steering at all", [&search] { search.still = true; });
    if (const auto stop =
            parser.ParseCommandLine("topple_solver", {argv + 1, argv + argc}, std::cout, std::cerr)) {
        return *stop;
    }
    solver::ShowOnlyTrouble();
    // A steady clock keeps the time right even if the system clock is set meanwhile.
    const auto begin = std::chrono::steady_clock::now();
    const std::optional<solver::Found> found = solver::Solve(search);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const char* kind = search.kind == solver::Kind::Runner ? "runner" : "book";
    // Empty when the level can't be probed, when the candidates or allowed runs are used up, or
    // when the final full run doesn't end as wanted.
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
    // Without --out the summary is the only output and the replay is dropped.
    if (!out.empty()) {
        std::ofstream file(out, std::ios::binary);
        file << found->replay.ToJson();
        // One test covers a file that didn't open too, since writing to such a stream leaves it
        // failed.
        if (!file) {
            std::cerr << "topple_solver: cannot write " << out << "\n";
            return 1;
        }
    }
    return 0;
}
