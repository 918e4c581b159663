// Frame, clone and scene-load costs of the engine core, each beside the plain work it stands on.
#include "bench/AllocationCounter.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kComponents = 1000;

class EmptyStep : public engine::Component {
public:
    void OnUpdate() override { benchmark::ClobberMemory(); }
};

class Payload : public engine::Component {
public:
    float Speed = 1.0f;
    int Count = 0;
    engine::Handle<engine::Transform> Anchor;
    static void Reflect(engine::TypeBuilder<Payload>& t) {
        t.Field("Speed", &Payload::Speed).Field("Count", &Payload::Count).Field("Anchor", &Payload::Anchor);
    }
};
ENGINE_REGISTER_COMPONENT(Payload, "BenchPayload");

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Step() = 0;
};
struct PlainDerived : PlainBase {
    void Step() override { benchmark::ClobberMemory(); }
};
struct OtherDerived : PlainBase {
    void Step() override {}
};

void BM_Frame_1000EmptyUpdates(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kComponents; ++i) {
        world.CreateGameObject("o").AddComponent<EmptyStep>();
    }
    world.Step(1.0f / 60);
    for (auto _ : state) {
        world.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_Frame_1000EmptyUpdates);

void BM_Peer_1000VirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kComponents; ++i) {
        objects.push_back(std::make_unique<PlainDerived>());
    }
    objects.push_back(std::make_unique<OtherDerived>());
    objects.pop_back();
    for (auto _ : state) {
        // The loop must make real indirect calls, as the frame does, not an inlined guess.
        for (auto& object : objects) {
            PlainBase* target = object.get();
            benchmark::DoNotOptimize(target);
            target->Step();
        }
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_Peer_1000VirtualCalls);

nlohmann::json Tree(int count) {
    // A root with rows of ten, each object carrying a payload that points at the root.
    nlohmann::json root = {{"name", "Root"}, {"id", "root"}, {"children", nlohmann::json::array()}};
    for (int row = 0; row < count / 10; ++row) {
        nlohmann::json line = {{"name", "Row"}, {"children", nlohmann::json::array()}};
        for (int i = 0; i < 9; ++i) {
            line["children"].push_back(
                {{"name", "Item"},
                 {"position", {i, row, 0}},
                 {"components",
                  {{{"type", "BenchPayload"}, {"fields", {{"Speed", i}, {"Anchor", {{"ref", "root"}}}}}}}}});
        }
        root["children"].push_back(line);
    }
    return root;
}

struct ContentFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("topple-bench-" + std::to_string(::getpid()));
    ContentFolder() {
        std::filesystem::create_directories(path / "resources");
        std::filesystem::create_directories(path / "scenes");
        std::ofstream(path / "resources" / "Tree100.json") << Tree(100).dump();
        std::ofstream(path / "scenes" / "Scene500.json")
            << nlohmann::json{{"objects", nlohmann::json::array({Tree(500)})}}.dump();
    }
    ~ContentFolder() { std::filesystem::remove_all(path); }
};

void BM_Clone_100ObjectTemplate(benchmark::State& state) {
    ContentFolder folder;
    engine::World world(engine::WorldSettings{.contentDir = folder.path});
    engine::GameObject* tree = world.Resources().Load("Tree100");
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        engine::GameObject& copy = world.Clone(*tree);
        allocations += bench::AllocationCount() - before;
        state.PauseTiming();
        world.Destroy(copy);
        world.Step(0.0f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["allocs_per_object"] = static_cast<double>(allocations) / (state.iterations() * 100.0);
}
BENCHMARK(BM_Clone_100ObjectTemplate);

void BM_LoadScene_500Objects(benchmark::State& state) {
    ContentFolder folder;
    engine::World world(engine::WorldSettings{.contentDir = folder.path});
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        world.LoadSceneNow("Scene500");
    }
    state.SetItemsProcessed(state.iterations() * 500);
    state.counters["allocs_per_object"] =
        static_cast<double>(bench::AllocationCount() - before) / (state.iterations() * 500.0);
}
BENCHMARK(BM_LoadScene_500Objects);

void BM_Peer_Parse500ObjectJson(benchmark::State& state) {
    const std::string text = nlohmann::json{{"objects", nlohmann::json::array({Tree(500)})}}.dump();
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
    state.SetItemsProcessed(state.iterations() * 500);
    state.counters["allocs_per_object"] =
        static_cast<double>(bench::AllocationCount() - before) / (state.iterations() * 500.0);
}
BENCHMARK(BM_Peer_Parse500ObjectJson);

} // namespace
