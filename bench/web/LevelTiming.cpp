// The browser build's figure for building a level: for every level, the median of cold builds
// (template read, clone, first frame, as bench/level_build_bench.cpp measures on the desktop)
// beside the median parse of the same template's JSON alone, printed one level a line. Run under
// Node by `make bench-web`.
#include "bench/LevelBuild.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 25;

double MedianMs(const std::function<void()>& prepare, const std::function<void()>& timed) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        timed();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

} // namespace

int main() {
    engine::LogCapture quiet;
    const std::filesystem::path content = TOPPLE_CONTENT_DIR;
    for (const bool runner : {false, true}) {
        for (int level = 1; level <= 6; ++level) {
            const std::string name = bench::LevelTemplate(runner, level);
            std::unique_ptr<engine::World> world;
            std::size_t objects = 0;
            const double build = MedianMs(
                [&] {
                    world.reset();
                    world = std::make_unique<engine::World>(engine::WorldSettings{.contentDir = content});
                },
                [&] { objects = bench::BuildLevel(*world, name); });
            world.reset();
            const double parse = MedianMs([] {}, [&] { bench::ParseLevelJson(content, name); });
            std::printf("%-22s build %6.2f ms   parse only %6.2f ms   objects %zu\n", name.c_str(), build,
                        parse, objects);
        }
    }
    return 0;
}
