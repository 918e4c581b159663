/*
 * Checks tweens from the outside: a test starts them through the static Tweens calls, advances its
 * own world frame by frame, and reads the transform, component or callback counters they act on.
 * The fixture supplies one world with one target and a helper that counts callbacks. Times are
 * written as frame counts, 60 steps of kStep to the second, so a one second tween can be checked
 * at frame 59 and again at 60. End values are compared exactly, values on the way with a
 * tolerance. Other tests kill tweens, destroy their targets, or start and change tweens from
 * inside a callback.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/FrameStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tweens;

using topple::test::kStep;

class TweenTest : public ::testing::Test {
protected:
    // The world comes first because the references below are initialised from it in declaration
    // order.
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Tweened");
    engine::Transform& transform = object.GetTransform();
    int completions = 0;
    int updates = 0;

    // The callbacks capture the fixture and add to shared counters, so a test with two counted
    // tweens sees their sum. The counters run on across cases unless the test resets them.
    engine::Tween Counted(engine::Tween tween) {
        return tween.OnComplete([this] { ++completions; }).OnUpdate([this] { ++updates; });
    }
};

TEST_F(TweenTest, LandsExactlyOnTheEndInTheFrameItsDurationIsReached) {
    struct Case {
        float duration;
        float step;
        int frames;
        Ease ease;
    };
    // 5 s at 1/60 is 300 frames and 0.2 s at 1/30 is 6. A zero duration still needs one frame, so
    // its case runs 0 frames first and then finishes in the single step.
    const Case cases[] = {
        {1.0f, kStep, 60, Ease::OutQuad},
        {5.0f, kStep, 300, Ease::Linear},
        {0.2f, 1.0f / 30.0f, 6, Ease::OutBack},
        {0.0f, kStep, 1, Ease::InQuart},
    };
    const glm::vec3 end(1.1f, -2.3f, 3.7f);
    for (const Case& c : cases) {
        transform.SetLocalPosition(glm::vec3(0.0f));
        completions = 0;
        Counted(Tweens::LocalMove(transform, end, c.duration).SetEase(c.ease));
        world.Run(c.frames - 1, c.step);
        if (c.frames > 1) {
            EXPECT_EQ(completions, 0) << c.duration;
            EXPECT_NE(transform.LocalPosition(), end) << c.duration;
        }
        world.Step(c.step);
        EXPECT_EQ(completions, 1) << c.duration;
        EXPECT_EQ(transform.LocalPosition(), end) << c.duration;
        world.Run(3, c.step);
        EXPECT_EQ(completions, 1) << c.duration;
    }
}

TEST_F(TweenTest, StartsFromTheValueFoundAtItsFirstUpdateWithTheDefaultEasing) {
    Tweens::LocalMoveX(transform, 10.0f, 1.0f);
    // Set after the tween was made, before the frame: the tween starts from here.
    transform.SetLocalPosition({2.0f, 5.0f, 0.0f});
    world.Run(30);
    // OutQuad at half time has covered three quarters; the other axes stay as they are.
    EXPECT_NEAR(transform.LocalPosition().x, 2.0f + 8.0f * 0.75f, 1e-3f);
    EXPECT_EQ(transform.LocalPosition().y, 5.0f);

    Tweens::SetDefaultEase(Ease::Linear);
    transform.SetLocalPosition(glm::vec3(0.0f));
    Tweens::LocalMoveY(transform, 10.0f, 1.0f);
    // 15 of 60 frames with linear easing give a quarter of 10, where OutQuad would give 4.375. The
    // first tween is still running, but it writes x and leaves y alone.
    world.Run(15);
    EXPECT_NEAR(transform.LocalPosition().y, 2.5f, 1e-3f);
}

TEST_F(TweenTest, LocalRotationTakesTheShortestWay) {
    struct Case {
        glm::vec3 from;
        glm::vec3 to;
        glm::vec3 halfway;
    };
    // The first two cases cross zero: 350 to 10 is a turn of 20 degrees, about a third of a degree
    // a frame, where the long way would be 340 degrees and over five a frame.
    const Case cases[] = {
        {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},
        {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
        {{0, 0, 0}, {-135, 0, 0}, {-67.5f, 0, 0}},
        {{0, 0, 0}, {0, 0, 90}, {0, 0, 45}},
    };
    for (const Case& c : cases) {
        transform.SetLocalEulerAngles(c.from);
        Tweens::LocalRotate(transform, c.to, 1.0f).SetEase(Ease::Linear);
        float largestTurn = 0.0f;
        glm::quat previous = transform.LocalRotation();
        for (int frame = 1; frame <= 60; ++frame) {
            world.Step(kStep);
            largestTurn = std::max(largestTurn, engine::math::Angle(previous, transform.LocalRotation()));
            previous = transform.LocalRotation();
            if (frame == 30) {
                EXPECT_LT(engine::math::Angle(transform.LocalRotation(), engine::math::FromEuler(c.halfway)),
                          0.01f)
                    << c.to.x << "," << c.to.y << "," << c.to.z;
            }
        }
        EXPECT_EQ(transform.LocalRotation(), glm::normalize(engine::math::FromEuler(c.to)));
        // Even steps: no frame jumps the long way round.
        const float total =
            engine::math::Angle(engine::math::FromEuler(c.from), engine::math::FromEuler(c.to));
        EXPECT_LT(largestTurn, total / 60.0f + 0.01f);
    }
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteAfterTheLast) {
    struct Case {
        int loops;
        LoopType type;
        float endX;
    };
    // A yoyo ends where it began after an even number of cycles and at the target after an odd
    // one; a restart ends at the target either way.
    const Case cases[] = {
        {2, LoopType::Yoyo, 0.0f},
        {3, LoopType::Yoyo, 4.0f},
        {3, LoopType::Restart, 4.0f},
    };
    for (const Case& c : cases) {
        transform.SetLocalPosition(glm::vec3(0.0f));
        completions = 0;
        Counted(Tweens::LocalMoveX(transform, 4.0f, 1.0f).SetLoops(c.loops, c.type).SetEase(Ease::Linear));
        world.Run(60 + 15);
        // A quarter into the second cycle: a yoyo is coming back, a restart is going out again.
        EXPECT_NEAR(transform.LocalPosition().x, c.type == LoopType::Yoyo ? 3.0f : 1.0f, 1e-3f);
        // Stops one frame short of the end: with 2 loops that is 75 + 44 = 119 frames, so the next
        // step is frame 120 and has to complete.
        world.Run(60 * c.loops - 75 - 1);
        EXPECT_EQ(completions, 0);
        world.Step(kStep);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(transform.LocalPosition().x, c.endX);
    }

    completions = 0;
    Counted(Tweens::Scale(transform, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo));
    // 600 frames are ten seconds, or twenty cycles of the half second tween, and none of them may
    // count as a completion.
    world.Run(600);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::PlayingCount(transform), 1);
}

TEST_F(TweenTest, KillByTargetStopsWithOrWithoutCompleting) {
    for (bool complete : {false, true}) {
        transform.SetLocalPosition(glm::vec3(0.0f));
        completions = 0;
        Counted(Tweens::LocalMove(transform, {5, 0, 0}, 1.0f));
        Counted(Tweens::Scale(transform, 3.0f, 1.0f));
        engine::GameObject& bystander = world.CreateGameObject("Bystander");
        Tweens::LocalMoveX(bystander.GetTransform(), 1.0f, 1.0f);
        world.Run(10);
        EXPECT_EQ(Tweens::Kill(transform, complete), 2);
        // Read after the kill: without completing, this is a point on the way; with completing, it
        // is already the end.
        const glm::vec3 atKill = transform.LocalPosition();
        world.Run(120);
        EXPECT_EQ(completions, complete ? 2 : 0);
        EXPECT_EQ(transform.LocalPosition(), complete ? glm::vec3(5, 0, 0) : atKill);
        EXPECT_EQ(bystander.GetTransform().LocalPosition().x, 1.0f);
        EXPECT_EQ(Tweens::PlayingCount(transform), 0);
    }

    // A completion that starts the next tween on the same target keeps it.
    completions = 0;
    Tweens::LocalMoveX(transform, 1.0f, 1.0f).OnComplete([this] {
        ++completions;
        Tweens::LocalMoveX(transform, 9.0f, 1.0f);
    });
    // No frame has run since the tween was made, so completing must work on a tween that has not
    // been updated yet. Its callback runs inside this call, and the move it starts must not be
    // swept up by the same kill.
    Tweens::Kill(transform, true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::PlayingCount(transform), 1);
}

TEST_F(TweenTest, ATweenOnADestroyedTargetStopsWithoutCallingAnything) {
    int delayedCalls = 0;
    Counted(Tweens::LocalMove(transform, {5, 0, 0}, 1.0f));
    Tweens::DelayedCall(object, 0.5f, [&] { ++delayedCalls; });
    // Adds ten where the owned call adds one, so the sum tells which of the two ran.
    Tweens::DelayedCall(0.5f, [&] { delayedCalls += 10; });
    world.Run(10);
    world.Destroy(object);
    world.Step(kStep);
    // Taken after the step that follows the destruction, so the test says nothing about updates
    // within that step.
    const int updatesBefore = updates;
    world.Run(120);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(delayedCalls, 10); // only the call without an owner
    EXPECT_EQ(world.GetSystem<engine::TweenSystem>().PlayingCount(), 0);
}

TEST_F(TweenTest, AHandleKeptAfterItsTweenEndedDoesNothing) {
    enum class End { Completed, Killed, KilledCompleting, KilledByTarget, TargetDestroyed };
    struct Case {
        End end;
        int completions;
    };
    const Case cases[] = {{End::Completed, 1},
                          {End::Killed, 0},
                          {End::KilledCompleting, 1},
                          {End::KilledByTarget, 0},
                          {End::TargetDestroyed, 0}};
    for (const Case& c : cases) {
        engine::GameObject& holder = world.CreateGameObject("Holder");
        completions = 0;
        const engine::Tween old = Counted(Tweens::LocalMoveX(holder.GetTransform(), 1.0f, 0.1f));
        world.Step(kStep);
        EXPECT_TRUE(old.IsPlaying());
        switch (c.end) {
        case End::Completed:
            world.Run(10);
            break;
        case End::Killed:
            old.Kill();
            break;
        case End::KilledCompleting:
            old.Kill(true);
            // The end value is written inside Kill, with no frame in between.
            EXPECT_EQ(holder.GetTransform().LocalPosition().x, 1.0f);
            break;
        case End::KilledByTarget:
            Tweens::Kill(holder.GetTransform());
            break;
        case End::TargetDestroyed:
            world.Destroy(holder);
            world.Step(kStep);
            break;
        }
        EXPECT_FALSE(old.IsPlaying()) << static_cast<int>(c.end);
        EXPECT_EQ(completions, c.completions) << static_cast<int>(c.end);

        // The next tween may take the old one's place; the old handle must not reach it.
        transform.SetLocalPosition(glm::vec3(0.0f));
        const engine::Tween fresh = Tweens::LocalMoveY(transform, 2.0f, 0.5f).SetEase(Ease::Linear);
        // A call that got through to the new tween would show: InBack is not at the half value at
        // half time, endless loops would keep it playing, the callbacks add 1000, and the kill
        // would end it at once.
        old.SetEase(Ease::InBack)
            .SetLoops(-1)
            .SetIgnoreTimeScale()
            .OnUpdate([this] { updates += 1000; })
            .OnComplete([this] { completions += 1000; })
            .Kill(true);
        EXPECT_NE(old, fresh);
        EXPECT_TRUE(fresh.IsPlaying());
        world.Run(15);
        EXPECT_NEAR(transform.LocalPosition().y, 1.0f, 1e-4f) << static_cast<int>(c.end);
        world.Run(15);
        EXPECT_FALSE(fresh.IsPlaying());
        EXPECT_EQ(completions, c.completions) << static_cast<int>(c.end);
        EXPECT_LT(updates, 1000);
    }

    // A handle that outlives its world, and one that never named a tween.
    completions = 0;
    // Declared outside the block so that the handle is still there after `other` and its tweens
    // are destroyed.
    engine::Tween orphan;
    {
        engine::World other;
        orphan = Tweens::LocalMoveX(other.CreateGameObject("Other").GetTransform(), 1.0f, 1.0f);
        EXPECT_TRUE(orphan.IsPlaying());
    }
    for (const engine::Tween& inert : {orphan, engine::Tween()}) {
        EXPECT_FALSE(inert.IsPlaying());
        inert.SetEase(Ease::Linear).OnComplete([this] { ++completions; }).Kill(true);
    }
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, AnUpdateMayStartTweensAndReplaceItself) {
    // One pointer of captures keeps the callback inside its std::function; starting tweens from it
    // grows the storage the callback was stored in.
    struct Grower {
        engine::GameObject* owner;
        engine::Tween self;
        int calls = 0;
    };
    // The callback reaches everything through this one struct, which has to stay alive and in
    // place while the tween runs.
    Grower grower{&object, {}};
    grower.self = Tweens::LocalMoveX(transform, 1.0f, 1.0f).OnUpdate([g = &grower] {
        for (int i = 0; i < 64; ++i) {
            Tweens::DelayedCall(*g->owner, 10.0f, [] {});
        }
        ++g->calls;
        // The third call swaps the callback while it is executing. The swap is the last thing it
        // does, and the new closure carries its own copy of g.
        if (g->calls == 3) {
            g->self.OnUpdate([g] { g->calls += 100; });
        }
    });
    world.Run(5);
    // Frames 1 to 3 count one each; the replacement runs on frames 4 and 5.
    EXPECT_EQ(grower.calls, 3 + 2 * 100);
    // Three runs of the first callback left 192 calls pending at 10 s. The move itself is counted
    // under the transform, not the object.
    EXPECT_EQ(Tweens::PlayingCount(object), 3 * 64);
}

TEST_F(TweenTest, ChainedTweensEachTakeTheirFullDuration) {
    std::vector<long long> doneAt;
    // The lambda refers to `next` by reference, so `next` has to outlive the whole chain. The size
    // check ends the chain after three tweens.
    std::function<void()> next = [&] {
        doneAt.push_back(engine::Time::FrameCount());
        if (doneAt.size() < 3) {
            Tweens::LocalMoveX(transform, static_cast<float>(doneAt.size()), 1.0f).OnComplete(next);
        }
    };
    Tweens::LocalMoveX(transform, 0.0f, 1.0f).OnComplete(next);
    world.Run(200);
    // A tween started from a completion must neither spend the current frame, which would give
    // 119, nor skip one, which would give 121.
    EXPECT_EQ(doneAt, (std::vector<long long>{60, 120, 180}));
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleUnlessTheTweenIgnoresIt) {
    int calls = 0;
    engine::Time::SetTimeScale(0.5f);
    Tweens::LocalMoveX(transform, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveY(transform, 1.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Tweens::DelayedCall(1.0f, [&] { ++calls; });
    world.Run(60);
    EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(transform.LocalPosition().y, 1.0f);
    EXPECT_EQ(calls, 0);
    world.Run(60);
    EXPECT_EQ(transform.LocalPosition().x, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ADelayedCallRunsAfterTheUpdatesAndBeforeTheLateUpdates) {
    struct Recorder : engine::Component {
        // Must be set before the first frame, because the hooks use it without a null check.
        std::vector<std::string>* log = nullptr;
        void OnUpdate() override { log->push_back("update"); }
        void OnLateUpdate() override { log->push_back("late"); }
    };
    std::vector<std::string> log;
    object.AddComponent<Recorder>().log = &log;
    Tweens::DelayedCall(2 * kStep, [&log] { log.push_back("call"); });
    world.Run(3);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "update", "call", "late", "update", "late"}));
}

TEST_F(TweenTest, PathPassesThroughEveryPointAtAnEvenSpeed) {
    transform.SetPosition({0, 0, 0});
    // From the origin the segments are 3, 4, 4 and 4 units long, 15 in all. At an even speed that
    // is 0.125 a frame, and frame 60 is at 7.5, half a unit into the third segment.
    const std::vector<glm::vec3> points = {{3, 0, 0}, {3, 4, 0}, {3, 4, 4}, {-1, 4, 4}};
    Tweens::Path(transform, points, 2.0f).SetEase(Ease::Linear);
    std::vector<float> closest(points.size(), 1e9f);
    for (int frame = 1; frame <= 120; ++frame) {
        world.Step(kStep);
        for (std::size_t i = 0; i < points.size(); ++i) {
            closest[i] = std::min(closest[i], glm::length(transform.Position() - points[i]));
        }
        if (frame == 60) {
            // Half of the 15 units: past the second point, 3.5 units along the third segment.
            EXPECT_LT(glm::length(transform.Position() - glm::vec3(3, 4, 0.5f)), 1e-3f);
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A point may fall between two frames, so the allowance is one frame's travel, 0.125.
        EXPECT_LT(closest[i], 15.0f / 120.0f) << "point " << i;
    }
    EXPECT_EQ(transform.Position(), points.back());

    // Restart loops run the same path again, from where the first cycle set out.
    transform.SetPosition({0, 0, 0});
    // The start position is not in the list: the path begins where the transform stands. Frame 90
    // is halfway through the second run, at 2; setting out from the end of the first would leave
    // it at 4.
    Tweens::Path(transform, {{4, 0, 0}}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    world.Run(60 + 30);
    EXPECT_LT(glm::length(transform.Position() - glm::vec3(2, 0, 0)), 1e-3f);
}

TEST_F(TweenTest, CounterShowsEachWholeNumberAtMostOnceAndEndsOnItsTarget) {
    for (int target : {25, -7}) {
        // The tween's callbacks hold references to these locals, so it has to be finished before
        // the iteration ends; the 70 frames below exceed its 60.
        int value = 3;
        std::vector<int> shown;
        Tweens::Counter(
            object, [&] { return value; },
            [&](int v) {
                value = v;
                shown.push_back(v);
            },
            target, 1.0f)
            .SetEase(Ease::OutCubic);
        world.Run(70);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), target);
        // OutCubic slows toward the end, where neighbouring frames come to the same whole number.
        // Strict order shows that the setter is skipped for those, for a rising and a falling
        // target.
        for (std::size_t i = 1; i < shown.size(); ++i) {
            EXPECT_TRUE(target > 3 ? shown[i] > shown[i - 1] : shown[i] < shown[i - 1]) << i;
        }
    }
}

struct Glow : engine::Component {
    float level = 0.5f;
    engine::Color tint = engine::Color::Black();
};

constexpr engine::TweenProperty<float> kGlowLevel{
    [](const engine::Object& o) { return static_cast<const Glow&>(o).level; },
    [](engine::Object& o, const float& v) { static_cast<Glow&>(o).level = v; }};
constexpr engine::TweenProperty<engine::Color> kGlowTint{
    [](const engine::Object& o) { return static_cast<const Glow&>(o).tint; },
    [](engine::Object& o, const engine::Color& v) { static_cast<Glow&>(o).tint = v; }};

TEST_F(TweenTest, APropertyDescribedOutsideTheCoreTweensLikeTheBuiltInKinds) {
    auto& glow = object.AddComponent<Glow>();
    float highest = 0.0f;
    Tweens::To(glow, kGlowLevel, 2.0f, 1.0f)
        .SetEase(Ease::OutBack)
        .OnUpdate([&] { highest = std::max(highest, glow.level); })
        .OnComplete([this] { ++completions; });
    // Alpha goes to zero, which checks that it is tweened along with the colour channels: halfway
    // from black's 1 it is 0.5.
    const engine::Color end(1.0f, 0.5f, 0.0f, 0.0f);
    Tweens::To(glow, kGlowTint, end, 1.0f).SetEase(Ease::Linear);
    world.Run(30);
    EXPECT_NEAR(glow.tint.r, 0.5f, 1e-4f);
    EXPECT_NEAR(glow.tint.a, 0.5f, 1e-4f);
    world.Run(30);
    EXPECT_GT(highest, 2.0f); // the easing overshoots and the value follows
    EXPECT_EQ(glow.level, 2.0f);
    EXPECT_EQ(glow.tint, end);
    EXPECT_EQ(completions, 1);

    Tweens::To(glow, kGlowLevel, 0.0f, 1.0f);
    world.Run(10);
    // Kill matches the component the property was tweened on. The first two tweens have ended,
    // which leaves one.
    EXPECT_EQ(Tweens::Kill(glow), 1);
    const float atKill = glow.level;
    world.Run(10);
    EXPECT_EQ(glow.level, atKill);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndComesBackToItsStart) {
    const glm::vec3 start(1, 2, 3);
    transform.SetLocalPosition(start);
    completions = 0;
    Counted(Tweens::ShakePosition(transform, 0.5f, 0.4f, 40, 90.0f, false, true));
    float farthest = 0.0f;
    int moves = 0;
    glm::vec3 previous = start;
    for (int frame = 0; frame < 30; ++frame) {
        world.Step(kStep);
        const glm::vec3 offset = transform.LocalPosition() - start;
        for (int axis = 0; axis < 3; ++axis) {
            // The strength bounds each axis on its own, so the offset's length may exceed 0.4.
            EXPECT_LE(std::fabs(offset[axis]), 0.4f + 1e-5f);
        }
        farthest = std::max(farthest, glm::length(offset));
        moves += transform.LocalPosition() != previous ? 1 : 0;
        previous = transform.LocalPosition();
    }
    EXPECT_GT(farthest, 0.1f);
    EXPECT_GT(moves, 20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(transform.LocalPosition(), start);
}

} // namespace
