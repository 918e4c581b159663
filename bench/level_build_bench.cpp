// Building each level as a win does (its template read from disk, cloned, and its first frame),
// beside the parse of the same template's JSON alone.
#include "bench/LevelBuild.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times level builds in new worlds and, separately, the JSON parse of the same templates. Both
// benchmarks turn their arguments into a template name before the loop and run over the same
// twelve argument pairs, so each build row has a matching parse row.
const std::filesystem::path kLevelContent = TOPPLE_CONTENT_DIR;

// Argument 0 picks the runner kind when nonzero; argument 1 is the level number, 1 to 6 here.
std::string TemplateOf(const benchmark::State& state) {
    return bench::LevelTemplate(state.range(0) != 0, static_cast<int>(state.range(1)));
}

void BM_LevelBuild_Cold(benchmark::State& state) {
    engine::LogCapture quiet;
    const std::string level = TemplateOf(state);
    std::uint64_t allocations = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(engine::WorldSettings{.contentDir = kLevelContent});
        // Taken after the world exists, so its own construction is left out of the allocation
        // count as well as the time.
        const std::uint64_t before = topple::test::AllocationCount();
        state.ResumeTiming();
        objects = bench::BuildLevel(*world, level);
        state.PauseTiming();
        allocations += topple::test::AllocationCount() - before;
        // Destroyed while the timer is paused; otherwise the next iteration's assignments would
        // not matter but teardown would count as build time.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelBuild_Cold)
    ->ArgNames({"runner", "level"})
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond);

void BM_LevelBuild_ParseJsonOnly(benchmark::State& state) {
    const std::string level = TemplateOf(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::ParseLevelJson(kLevelContent, level));
    }
}
BENCHMARK(BM_LevelBuild_ParseJsonOnly)
    ->ArgNames({"runner", "level"})
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond);

} // namespace
