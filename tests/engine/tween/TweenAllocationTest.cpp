// Counts heap allocations made by running tweens once their storage has grown.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/FrameStep.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::LoopType;
using engine::Tweens;

using topple::test::kStep;

struct Dimmer : engine::Component {
    float level = 0.0f;
};

// Both accessors downcast without a check, so this property may only be tweened on a Dimmer.
constexpr engine::TweenProperty<float> kLevel{
    [](const engine::Object& o) { return static_cast<const Dimmer&>(o).level; },
    [](engine::Object& o, const float& v) { static_cast<Dimmer&>(o).level = v; }};

using topple::test::AllocationsDuring;

TEST(TweenAllocations, NoneOnceRunningAfterWarmUp) {
    engine::World world;
    auto& tweens = world.GetSystem<engine::TweenSystem>();
    engine::GameObject& object = world.CreateGameObject("Tweened");
    engine::Transform& transform = object.GetTransform();
    engine::Transform& churned = world.CreateGameObject("Churned").GetTransform();
    auto& dimmer = object.AddComponent<Dimmer>();
    int counted = 0;
    int updates = 0;

    // Every kind at once, endless so that each keeps running.
    Tweens::LocalMove(transform, {1, 2, 3}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&updates] {
        ++updates;
    });
    Tweens::MoveY(transform, 4.0f, 0.7f).SetLoops(-1);
    Tweens::LocalRotate(transform, {0, 90, 0}, 0.3f).SetLoops(-1, LoopType::Yoyo);
    Tweens::Scale(transform, 2.0f, 0.4f).SetLoops(-1);
    Tweens::Path(transform, {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, 0.9f).SetLoops(-1);
    Tweens::ShakePosition(transform, 0.6f, 0.2f).SetLoops(-1);
    Tweens::Counter(
        object, [&counted] { return counted; }, [&counted](int v) { counted = v; }, 50, 0.8f)
        .SetLoops(-1, LoopType::Yoyo);
    Tweens::To(dimmer, kLevel, 1.0f, 0.25f).SetLoops(-1, LoopType::Yoyo);
    // Due after 100 seconds while the test runs for about two, so the call stays pending through
    // the measured frames.
    Tweens::DelayedCall(object, 100.0f, [] {});

    // Besides them, a short tween that ends and is replaced every other frame.
    const auto frame = [&](int i) {
        // A two-step tween started on frame i is updated on i and i + 1, so it has ended by the
        // time frame i + 2 starts the next.
        if (i % 2 == 0) {
            Tweens::LocalMoveX(churned, static_cast<float>(i), 2 * kStep);
        }
        world.GetClock().Advance(kStep);
        tweens.Animate();
    };
    for (int i = 0; i < 10; ++i) {
        frame(i);
    }
    // The measured 120 frames start 60 short tweens, so the zero below covers starting and ending
    // tweens as well as updating them.
    const int allocations = AllocationsDuring([&] {
        for (int i = 10; i < 130; ++i) {
            frame(i);
        }
    });
    EXPECT_EQ(allocations, 0);
    // One call a frame: 10 while warming up and 120 while counting.
    EXPECT_EQ(updates, 130);
    EXPECT_GT(counted, 0);
    EXPECT_GT(dimmer.level, 0.0f);
    // The six tweens aimed at this transform. The counter and the delayed call belong to the
    // object, the dimmer's tween to its component and the short moves to another transform.
    EXPECT_EQ(tweens.PlayingCount(transform), 6);
}

} // namespace
