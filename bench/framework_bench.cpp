// Event dispatch and subscription beside a plain loop of std::function calls and libsigc++; pooled
// objects beside clones.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/core/Singleton.h"
#include "framework/event/EventListener.h"
#include "framework/event/EventManager.h"
#include "framework/pool/PoolManager.h"

#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Zor::Event::EventListener;
using Zor::Event::EventManager;
using Zor::Event::EventResult;

// These benchmarks time sending to n listeners, subscribing and unsubscribing, and handing out an
// object and taking it back. Worlds, listener objects and template files are set up before the
// timed loop, and callbacks only count into a local integer, so the measured cost is the machinery
// around them. That counter is declared before whatever holds the callbacks, because they capture
// it by reference. The last two benchmarks read a template from a temporary folder, declared
// before the world and so removed after it.
constexpr int kEvent = 7;

// Each figure is registered beside its peer: SendEvent with n listeners, a plain loop over n
// std::function calls (the limit), and a libsigc++ signal emitting to n slots.
void BM_SendEvent(benchmark::State& state) {
    // Declared before the world, so it is destroyed after it and still in place during the world's
    // shutdown.
    engine::LogCapture quiet;
    engine::World world;
    // Looked up once outside the loop, so the timing leaves out the singleton access that
    // BM_SendEventThroughSingleton includes.
    EventManager& bus = Zor::Singleton<EventManager>::Instance();
    int calls = 0;
    std::vector<std::unique_ptr<EventListener>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        auto& listener = listeners.emplace_back(std::make_unique<EventListener>());
        listener->ListenForEvent(kEvent, [&calls](const std::any&) -> std::optional<EventResult> {
            ++calls;
            return std::nullopt;
        });
    }
    const std::any none;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bus.SendEvent(kEvent, none));
    }
    benchmark::DoNotOptimize(calls);
}

void BM_FunctionLoop(benchmark::State& state) {
    int calls = 0;
    std::vector<std::function<std::optional<EventResult>(const std::any&)>> callbacks;
    for (int i = 0; i < state.range(0); ++i) {
        callbacks.emplace_back([&calls](const std::any&) -> std::optional<EventResult> {
            ++calls;
            return std::nullopt;
        });
    }
    const std::any none;
    for (auto _ : state) {
        std::optional<EventResult> result;
        for (const auto& callback : callbacks) {
            // The assigned result is tested for holding a value, so the first callback to answer
            // would end the loop. Here each returns nullopt, so all n run.
            if ((result = callback(none))) {
                break;
            }
        }
        benchmark::DoNotOptimize(result);
    }
    benchmark::DoNotOptimize(calls);
}

void BM_SigcEmit(benchmark::State& state) {
    int calls = 0;
    sigc::signal<void(const std::any&)> signal;
    for (int i = 0; i < state.range(0); ++i) {
        // The slot returns nothing, so unlike the function loop there is no result to test between
        // calls.
        signal.connect([&calls](const std::any&) { ++calls; });
    }
    const std::any none;
    for (auto _ : state) {
        signal.emit(none);
    }
    benchmark::DoNotOptimize(calls);
}

// SendEvent as game code writes it, the bus looked up through its singleton on every send.
void BM_SendEventThroughSingleton(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::World world;
    int calls = 0;
    std::vector<std::unique_ptr<EventListener>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        auto& listener = listeners.emplace_back(std::make_unique<EventListener>());
        listener->ListenForEvent(kEvent, [&calls](const std::any&) -> std::optional<EventResult> {
            ++calls;
            return std::nullopt;
        });
    }
    const std::any none;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Zor::Singleton<EventManager>::Instance().SendEvent(kEvent, none));
    }
    benchmark::DoNotOptimize(calls);
}

// Registered by listener count, 1, 3 and then 10, which keeps the four rivals for one n next to
// each other in the report.
BENCHMARK(BM_SendEvent)->Arg(1);
BENCHMARK(BM_SendEventThroughSingleton)->Arg(1);
BENCHMARK(BM_FunctionLoop)->Arg(1);
BENCHMARK(BM_SigcEmit)->Arg(1);
BENCHMARK(BM_SendEvent)->Arg(3);
BENCHMARK(BM_SendEventThroughSingleton)->Arg(3);
BENCHMARK(BM_FunctionLoop)->Arg(3);
BENCHMARK(BM_SigcEmit)->Arg(3);
BENCHMARK(BM_SendEvent)->Arg(10);
BENCHMARK(BM_SendEventThroughSingleton)->Arg(10);
BENCHMARK(BM_FunctionLoop)->Arg(10);
BENCHMARK(BM_SigcEmit)->Arg(10);

constexpr int kSubscribers = 50;

// Fifty subscribers listening and then stopping, as widgets do on enable and disable, beside
// fifty libsigc++ slots connected and disconnected.
void BM_SubscribeAndUnsubscribe50(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::World world;
    int calls = 0;
    std::vector<std::unique_ptr<EventListener>> listeners;
    for (int i = 0; i < kSubscribers; ++i) {
        listeners.push_back(std::make_unique<EventListener>());
    }
    auto callback = [&calls](const std::any&) -> std::optional<EventResult> {
        ++calls;
        return std::nullopt;
    };
    for (auto _ : state) {
        for (int i = 0; i < kSubscribers; ++i) {
            // The last argument cycles through 0, 1 and 2, giving 17, 17 and 16 subscribers, so
            // the values arrive interleaved rather than sorted. No event is sent here, so calls
            // stays 0.
            listeners[i]->ListenForEvent(kEvent, callback, false, i % 3);
        }
        for (const auto& listener : listeners) {
            // Every subscription is undone within the iteration, so the next one does not start
            // with listeners left over.
            listener->StopListenForEvent(kEvent);
        }
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SubscribeAndUnsubscribe50);

void BM_SigcConnectAndDisconnect50(benchmark::State& state) {
    int calls = 0;
    sigc::signal<void(const std::any&)> signal;
    std::vector<sigc::connection> connections(kSubscribers);
    for (auto _ : state) {
        for (sigc::connection& connection : connections) {
            // The connection is kept as the handle for removing this slot. The one it overwrites
            // was already disconnected in the previous iteration.
            connection = signal.connect([&calls](const std::any&) { ++calls; });
        }
        for (sigc::connection& connection : connections) {
            connection.disconnect();
        }
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SigcConnectAndDisconnect50);

// A content folder with one small template, removed when the benchmark ends.
class TemplateFolder {
public:
    TemplateFolder() {
        m_path = std::filesystem::temp_directory_path() / "topple-bench-pool";
        // The directories come first, since a file stream does not create them. The stream below
        // is a temporary, closed at the end of its statement, so the file is complete before a
        // world reads it.
        std::filesystem::create_directories(m_path / "resources" / "Fx");
        std::ofstream(m_path / "resources" / "Fx" / "Spark.json")
            << R"({"name": "Spark", "children": [{"name": "Glow"}, {"name": "Trail", "position": [0, 1, 0]}]})";
    }
    ~TemplateFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Handing out and taking back a pooled object, beside cloning the template and destroying the
// clone (destruction happens in the frame's step, so each iteration runs one empty frame).
void BM_PoolGetAndRecover(benchmark::State& state) {
    engine::LogCapture quiet;
    const TemplateFolder folder;
    engine::World world(engine::WorldSettings{.contentDir = folder.Path()});
    auto& pools = Zor::Singleton<Zor::Pool::PoolManager>::Instance();
    // The name is the path below resources without its extension. A pool of one is enough, as each
    // iteration gives the object back before asking again.
    pools.InitPool("Fx/Spark", 1);
    for (auto _ : state) {
        engine::GameObject* object = pools.GetObject("Fx/Spark");
        pools.RecoverObject(*object);
    }
}
BENCHMARK(BM_PoolGetAndRecover);

void BM_CloneAndDestroy(benchmark::State& state) {
    engine::LogCapture quiet;
    const TemplateFolder folder;
    engine::World world(engine::WorldSettings{.contentDir = folder.Path()});
    // Loaded once before timing, so the loop reuses this original, a root with two children, for
    // every clone.
    const engine::GameObject* original = world.Resources().Load("Fx/Spark");
    for (auto _ : state) {
        world.Destroy(world.Clone(*original));
        // A step of zero seconds carries out the destruction without advancing time. Without it,
        // destroyed clones would pile up across iterations.
        world.Step(0.0f);
    }
}
BENCHMARK(BM_CloneAndDestroy);

} // namespace
