// One avatar's pose update per frame (the animator advancing and its seven joints posed from the
// content's clips) beside the same key searches and slerps done in a plain loop over arrays.
#include "engine/anim/Animator.h"
#include "engine/anim/PoseClip.h"
#include "engine/core/AssetCache.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "tests/support/FrameStep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using topple::test::kStep;
const char* const kStates[] = {"Idle", "Run", "RunFast", "RunSlow", "Dance_1", "Dance_2", "Fail"};
const float kLengths[] = {1.2f, 0.6f, 0.45f, 0.8f, 1.6f, 1.6f, 1.0f};

// The avatar's joints as the game's scenes lay them out, under a Model object with an animator.
struct Avatar {
    engine::World world{engine::WorldSettings{.contentDir = TOPPLE_CONTENT_DIR}};
    engine::Animator* animator = nullptr;

    Avatar() {
        engine::GameObject& model = world.CreateGameObject("Model");
        engine::Transform& hips = world.CreateGameObject("Hips", &model.GetTransform()).GetTransform();
        hips.SetLocalPosition({0, 0.78f, 0});
        engine::Transform& spine = world.CreateGameObject("Spine", &hips).GetTransform();
        for (const char* name : {"Head", "ArmL", "ArmR"}) {
            world.CreateGameObject(name, &spine);
        }
        world.CreateGameObject("LegL", &hips);
        world.CreateGameObject("LegR", &hips);
        std::vector<engine::AnimatorState> states;
        std::vector<engine::AssetRef<engine::PoseClip>> clips;
        for (int i = 0; i < 7; ++i) {
            engine::AnimatorState state;
            state.name = kStates[i];
            state.clip = {kStates[i], kLengths[i], i != 6, {}};
            states.push_back(state);
            clips.push_back(world.Assets().Load<engine::PoseClip>(std::string("Avatar/") + kStates[i]));
        }
        animator = &model.AddComponent<engine::Animator>();
        animator->SetClips(std::move(clips));
        animator->SetDefinition(std::move(states), {}, {}, "Run");
        animator->SetCrossFadeTime(0.15f);
        animator->Advance(0.0f);
    }
};

void BM_Anim_AvatarPoseRunning(benchmark::State& state) {
    Avatar avatar;
    for (auto _ : state) {
        avatar.animator->Advance(kStep);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Anim_AvatarPoseRunning);

// Always within a fade: both states are sampled and blended.
void BM_Anim_AvatarPoseCrossfading(benchmark::State& state) {
    Avatar avatar;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 8 == 0) {
            avatar.animator->Play(frame % 16 == 1 ? "Run" : "Dance_1");
        }
        avatar.animator->Advance(kStep);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Anim_AvatarPoseCrossfading);

// Seven joints, each nine keys: find the segment, slerp within it, turn by the rest rotation.
void BM_Peer_SevenJointSlerpsInAPlainLoop(benchmark::State& state) {
    constexpr int kJoints = 7;
    constexpr int kKeys = 9;
    std::vector<float> times(kKeys);
    std::vector<glm::quat> keys(kJoints * kKeys);
    std::vector<glm::quat> rest(kJoints, glm::quat(1, 0, 0, 0));
    std::vector<glm::quat> out(kJoints);
    for (int k = 0; k < kKeys; ++k) {
        times[k] = 0.6f * static_cast<float>(k) / (kKeys - 1);
        for (int j = 0; j < kJoints; ++j) {
            keys[j * kKeys + k] =
                engine::math::FromEuler({30.0f * engine::math::Sinf(0.7f * k + j), 5.0f, 0});
        }
    }
    float time = 0.0f;
    for (auto _ : state) {
        time = engine::math::Repeat(time + kStep, 0.6f);
        const auto next = std::upper_bound(times.begin(), times.end(), time);
        const auto at = static_cast<int>(next - times.begin()) - 1;
        const float fraction = (time - times[at]) / (times[at + 1] - times[at]);
        for (int j = 0; j < kJoints; ++j) {
            out[j] = rest[j] * engine::math::Slerp(keys[j * kKeys + at], keys[j * kKeys + at + 1], fraction);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Peer_SevenJointSlerpsInAPlainLoop);

} // namespace
