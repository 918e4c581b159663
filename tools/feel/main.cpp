// topple_feel: how often a person following each runner level's stored line wins it on a few
// screens and display rates, with the host stepping the world per shown frame or in fixed steps.
#include "app/OptionParser.h"
#include "tools/feel/Feel.h"
#include "tools/solver/QuietLog.h"

#include <cstdio>
#include <iostream>
#include <vector>

// Plays `runs` games for each pair of level and screen and prints the share won, one row per
// level. The options are parsed before anything is played.
int main(int argc, char** argv) {
    int first = 4;
    int last = 6;
    int runs = 50;
    feel::Host host = feel::Host::Fixed;
    app::OptionParser parser;
    parser.Value("--level", "N  only runner level N (default: 4 to 6)", [&](const std::string& v) {
        if (!app::OptionParser::ReadNumber(v, first) || first < 1) {
            return std::string("--level takes a whole number above 0");
        }
        // A given level narrows the range to that one; without the option both ends keep their
        // defaults.
        last = first;
        return std::string();
    });
    parser.Value("--runs", "N  plays per level and screen (default: 50)", [&](const std::string& v) {
        if (!app::OptionParser::ReadNumber(v, runs) || runs < 1) {
            return std::string("--runs takes a whole number above 0");
        }
        return std::string();
    });
    parser.Value("--host", "per-frame|fixed  how shown frames become steps (default: fixed)",
                 [&](const std::string& v) {
                     if (v != "per-frame" && v != "fixed") {
                         return std::string("--host takes per-frame or fixed");
                     }
                     host = v == "fixed" ? feel::Host::Fixed : feel::Host::PerFrame;
                     return std::string();
                 });
    // A value here is the exit code to end with at once; no value means the plays go ahead.
    if (const auto stop =
            parser.ParseCommandLine("topple_feel", {argv + 1, argv + argc}, std::cout, std::cerr)) {
        return *stop;
    }
    solver::ShowOnlyTrouble();
    const std::vector<feel::Device> devices = {
        {"1080x1920 60Hz", 1080, 1920, 0.0f, 60},
        {"540x960 60Hz", 540, 960, 96.0f, 60},
        {"780x1688 2x 120Hz", 780, 1688, 192.0f, 120},
        {"540x960 144Hz", 540, 960, 96.0f, 144},
    };
    // The heading's 10 and 20 characters match the rows below: "runner " plus 3 for the level, and
    // 19 plus the percent sign for each screen.
    std::printf("host %s, %d plays each\n%-10s", host == feel::Host::Fixed ? "fixed" : "per-frame", runs,
                "level");
    for (const feel::Device& device : devices) {
        std::printf("%20s", device.name.c_str());
    }
    std::printf("\n");
    for (int level = first; level <= last; ++level) {
        std::printf("runner %-3d", level);
        const std::optional<solver::Plan> line = feel::StoredLine(TOPPLE_CONTENT_DIR, level);
        for (const feel::Device& device : devices) {
            int wins = 0;
            // Seeds run from 1 to `runs` on each screen and with either host, so the columns and
            // repeated runs compare the same set of seeds. Without a stored line nothing is
            // played.
            for (int seed = 1; line && seed <= runs; ++seed) {
                wins +=
                    feel::Play({TOPPLE_CONTENT_DIR, level, device, host, static_cast<std::uint64_t>(seed)},
                               *line)
                        .won;
            }
            // 37 wins in 50 runs print as 74%; a level without a line shows 0%.
            std::printf("%19.0f%%", line ? 100.0 * wins / runs : 0.0);
        }
        std::printf("\n");
        // Shows each finished row while the next level is still being played, even when the output
        // is buffered.
        std::fflush(stdout);
    }
    return 0;
}
