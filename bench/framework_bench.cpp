// Event dispatch beside a plain loop of std::function calls and libsigc++; pooled objects beside clones.
#include "engine/core/World.h"
#include "framework/core/Singleton.h"
#include "framework/event/EventListener.h"
#include "framework/event/EventManager.h"

#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Zor::Event::EventListener;
using Zor::Event::EventManager;
using Zor::Event::EventResult;

constexpr int kEvent = 7;

void BM_SendEvent(benchmark::State& state) {
    engine::World world;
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
    for (auto _ : state) {
        benchmark::DoNotOptimize(bus.SendEvent(kEvent));
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SendEvent)->Arg(1)->Arg(3)->Arg(10);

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
            if ((result = callback(none))) {
                break;
            }
        }
        benchmark::DoNotOptimize(result);
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_FunctionLoop)->Arg(1)->Arg(3)->Arg(10);

void BM_SigcEmit(benchmark::State& state) {
    int calls = 0;
    sigc::signal<void(const std::any&)> signal;
    for (int i = 0; i < state.range(0); ++i) {
        signal.connect([&calls](const std::any&) { ++calls; });
    }
    const std::any none;
    for (auto _ : state) {
        signal.emit(none);
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SigcEmit)->Arg(1)->Arg(3)->Arg(10);

} // namespace
