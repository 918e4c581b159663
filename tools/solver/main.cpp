// topple_solver: finds a replay that wins a level (or, with --lose, one that loses it by walking
// into an obstacle) by simulating headless runs, and writes it in the replay format.
#include "engine/core/Log.h"
#include "tools/solver/Solver.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Returns the exit code, so that main can print the usage and leave in one statement.
int Usage() {
    std::cerr
        << "usage: topple_solver --mode book|runner --level N [--seed S] [--lose | --still] [--out FILE]\n"
           "                     [--content-dir DIR]\n";
    return 2;
}

} // namespace

// Exits with 0 when a replay was found, 1 when none was found or the file could not be written,
// and 2 for a bad command line.
int main(int argc, char** argv) {
    solver::Search search;
    // The default folder is fixed at build time; --content-dir replaces it.
    search.contentDir = TOPPLE_CONTENT_DIR;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // An option given last without its value matches none of the branches and ends in the
        // usage text, just like an unknown one.
        if (arg == "--mode" && hasValue) {
            const std::string mode = argv[++i];
            if (mode != "book" && mode != "runner") {
                return Usage();
            }
            search.kind = mode == "runner" ? solver::Kind::Runner : solver::Kind::Book;
        } else if (arg == "--level" && hasValue) {
            search.level = std::atoi(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            search.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--content-dir" && hasValue) {
            search.contentDir = argv[++i];
        } else if (arg == "--lose") {
            search.lose = true;
        } else if (arg == "--still") {
            // Takes precedence over --lose, since standing still skips the search and accepts
            // either result.
            search.still = true;
        } else {
            return Usage();
        }
    }
    // Every simulated run sets the services up again; only trouble is worth showing.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Info) {
            std::cerr << text << "\n";
        }
    });
    // A steady clock, so a change of the system time during a long search cannot distort the
    // duration.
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
    // Without --out the search still runs and prints its summary, but the replay is dropped.
    if (!out.empty()) {
        // Binary mode keeps the bytes as ToJson made them, with no line-end conversion.
        std::ofstream file(out, std::ios::binary);
        file << found->replay.ToJson();
        // A failed open leaves the stream in a failed state through the write, so this one test
        // covers both.
        if (!file) {
            std::cerr << "topple_solver: cannot write " << out << "\n";
            return 1;
        }
    }
    return 0;
}
