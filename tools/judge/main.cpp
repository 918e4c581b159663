// topple_judge: plays every level many seeded times as players of a few skills would, and prints
// how often each wins, beside what the level is made of and what the solver needed.
#include "app/OptionParser.h"
#include "tools/judge/Judge.h"
#include "tools/solver/PlayOptions.h"
#include "tools/solver/QuietLog.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>

// Fills the settings with defaults, lets the options overwrite them, then judges once. The
// handlers hold references to settings and check, so both must live for as long as the parser is
// used.
int main(int argc, char** argv) {
    judge::Settings settings;
    settings.contentDir = TOPPLE_CONTENT_DIR;
    // sysconf gives -1 when it cannot tell the number of processors; the lower bound of 1 covers
    // that.
    settings.workers = std::max(1, static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
    bool check = false;
    app::OptionParser parser;
    // Builds the handler for a whole-number option with a least value. As in the other handlers,
    // an empty string means the value was accepted and any other text is the error.
    auto whole = [](int& field, int least, const char* error) {
        return [&field, least, error](const std::string& v) {
            return app::OptionParser::ReadNumber(v, field) && field >= least ? std::string()
                                                                             : std::string(error);
        };
    };
    parser.Value("--mode", "book|runner  judge only that kind of level (default: both)",
                 [&settings](const std::string& v) {
                     if (v != "book" && v != "runner") {
                         return std::string("--mode takes book or runner");
                     }
                     // Replaces the default list of both kinds with the one asked for.
                     settings.kinds = {v == "runner" ? solver::Kind::Runner : solver::Kind::Book};
                     return std::string();
                 });
    parser.Value("--level", "N  judge only level N", [&settings](const std::string& v) {
        if (!app::OptionParser::ReadNumber(v, settings.firstLevel) || settings.firstLevel < 1) {
            return std::string("--level takes a whole number above 0");
        }
        // Both ends of the range are set, so --level 3 judges level 3 alone.
        settings.lastLevel = settings.firstLevel;
        return std::string();
    });
    parser.Value("--last", "N  judge levels 1 to N (default: 6)",
                 whole(settings.lastLevel, 1, "--last takes a whole number above 0"));
    parser.Value("--runs", "N  seeded plays of each level by each player (default: 100)",
                 whole(settings.runs, 1, "--runs takes a whole number above 0"));
    parser.Value("--jobs", "N  worker processes (default: one per processor)",
                 whole(settings.workers, 1, "--jobs takes a whole number above 0"));
    solver::AddPlayOptions(parser, settings.startWait, settings.contentDir);
    parser.Flag("--stored", "only the stored replays: their label, and their line played late and off target",
                [&settings] { settings.storedOnly = true; });
    parser.Flag("--losses", "also list when the losing plays lose, by the second of play",
                [&settings] { settings.losses = true; });
    parser.Flag("--check", "exit with 1 when a check of the table fails", [&check] { check = true; });
    // A value here is the exit code to end with at once; without one, the run goes on.
    if (const auto stop =
            parser.ParseCommandLine("topple_judge", {argv + 1, argv + argc}, std::cout, std::cerr)) {
        return *stop;
    }
    // Set before judging starts, so that forked workers inherit the quiet log.
    solver::ShowOnlyTrouble();
    const bool passed = judge::Judge(settings, std::cout);
    if (!passed) {
        std::cout
            << "a check failed: a level without a winning line, standing still or random input winning over "
               "5 %, or a stored replay that no longer comes to its label or wins under 90 % of its plays\n";
    }
    // A failed check changes the exit code only under --check; otherwise the table is just
    // information and the exit code is 0.
    return check && !passed ? 1 : 0;
}
