// The tween update beside the plain loop of eased interpolations it stands on.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/FrameStep.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times one frame step of 1000 running position tweens, then the same number of eased vector
// interpolations over a plain array. Both sides use the same end points, durations from 0.5 to
// about 1.5 seconds and time step, and report items per second, so their rates compare directly.
constexpr int kTweens = 1000;
using topple::test::kStep;

void BM_Tween_1000RunningTweens(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform& t = world.CreateGameObject("t").GetTransform();
        // Endless, so every tween is running in every measured frame.
        engine::Tweens::LocalMove(t, glm::vec3(static_cast<float>(i), 1.0f, 2.0f), 0.5f + 0.001f * i)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    auto& tweens = world.GetSystem<engine::TweenSystem>();
    for (auto _ : state) {
        // Animate takes no time step, so the clock has to move first for each measured frame to
        // cover new time.
        world.GetClock().Advance(kStep);
        tweens.Animate();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tween_1000RunningTweens);

void BM_Peer_1000EasedInterpolations(benchmark::State& state) {
    struct Item {
        glm::vec3 start;
        glm::vec3 end;
        double elapsed;
        float duration;
    };
    std::vector<Item> items;
    std::vector<glm::vec3> out(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        items.push_back(
            {glm::vec3(0.0f), glm::vec3(static_cast<float>(i), 1.0f, 2.0f), 0.0, 0.5f + 0.001f * i});
    }
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            Item& item = items[i];
            item.elapsed += kStep;
            const float t = static_cast<float>(item.elapsed / item.duration);
            // Keeps the fraction of the current cycle, so items never finish: 1.3 s into a 0.5 s
            // duration gives t = 2.6 and local = 0.6, which OutQuad eases to 0.84. Each cycle
            // restarts from `start`.
            const float local = t - static_cast<float>(static_cast<int>(t));
            out[i] = item.start + (item.end - item.start) * engine::Evaluate(engine::Ease::OutQuad, local);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Peer_1000EasedInterpolations);

} // namespace
