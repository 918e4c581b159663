// The sound mix of one 60 Hz frame (1/60 s of stereo at 44.1 kHz) by OpenAL Soft, on a device that
// mixes into memory, with eight of the game's sounds playing at once, beside the same mix with
// nothing playing. A frame lasts 16.7 ms; the game's headless frames are in game_bench.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

constexpr int kMixRate = 44100;
constexpr int kFrameSamples = kMixRate / 60;
const std::array<const char*, 8> kBusySounds = {"PageWhoosh", "PageThud", "Hit",      "Defeat",
                                                "Win",        "Tap",      "CoinTick", "Footstep"};

void MixFrames(benchmark::State& state, bool busy) {
    std::string problem;
    std::unique_ptr<engine::OpenAlAudio> device = engine::OpenAlAudio::OpenLoopback(kMixRate, problem);
    if (!device) {
        state.SkipWithError(problem.c_str());
        return;
    }
    engine::World world(engine::WorldSettings{.contentDir = TOPPLE_CONTENT_DIR});
    engine::AudioSystem& audio = world.GetSystem<engine::AudioSystem>();
    engine::OpenAlAudio& mixer = *device;
    audio.Attach(std::move(device));
    std::vector<float> stereo;
    int frame = 0;
    for (auto _ : state) {
        // Every sound is shorter than 1.5 s: start them all again every half second.
        if (busy && frame % 30 == 0) {
            for (const char* name : kBusySounds) {
                audio.Play(name);
            }
        }
        ++frame;
        mixer.Render(stereo, kFrameSamples);
        benchmark::DoNotOptimize(stereo.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Audio_MixFrameEightSounds(benchmark::State& state) {
    MixFrames(state, true);
}
BENCHMARK(BM_Audio_MixFrameEightSounds)->Unit(benchmark::kMicrosecond);

void BM_Audio_MixFrameSilent(benchmark::State& state) {
    MixFrames(state, false);
}
BENCHMARK(BM_Audio_MixFrameSilent)->Unit(benchmark::kMicrosecond);

} // namespace
