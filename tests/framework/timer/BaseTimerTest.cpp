/*
 * Tests a single timer driven by hand and then the manager that drives one timer per owner as the
 * world advances. A timer adds up the time it is given, fires its callback when a cycle is full,
 * and is done after its loops. The manager updates its table once per frame and drops timers that
 * are done. Several tests let callbacks change their own timer or the table while it is being
 * processed.
 */
#include "framework/timer/BaseTimer.h"
#include "engine/core/World.h"
#include "framework/timer/TimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Zor::Timer::BaseTimer;
using Zor::Timer::TimerManager;

// Collects the payload of each firing. Its callback holds a pointer to this object, so it must
// outlive the timers that use it, and the payload must be a std::string or the cast throws.
struct Fired {
    std::vector<std::string> data;
    BaseTimer::Callback Callback() {
        return [this](const std::any& datum) { data.push_back(std::any_cast<std::string>(datum)); };
    }
};

TEST(BaseTimer, CyclesEndWhenElapsedReachesDurationOnePerUpdate) {
    struct Case {
        float duration;
        int loops;
        std::vector<float> steps;
        std::vector<int> firedAfter; // count of firings after each step
        bool doneAtEnd;
    };
    // A zero duration fires once on each update, even with a step of 0, and the fourth update adds
    // nothing after three loops. Loop counts of 0 and below neither fire nor finish.
    const Case cases[] = {
        {0.0f, 3, {0.0f, 0.0f, 0.0f, 0.0f}, {1, 2, 3, 3}, true},
        {1.0f, 1, {0.5f, 0.5f}, {0, 1}, true},
        // 2.5 s against a 1 s duration fires once and restarts at zero: the extra 1.5 s is lost
        {1.0f, 5, {2.5f, 0.9f, 0.1f}, {1, 1, 2}, false},
        {0.0f, 0, {1.0f, 1.0f}, {0, 0}, false},
        {0.0f, -2, {1.0f}, {0}, false},
    };
    for (const Case& c : cases) {
        Fired fired;
        BaseTimer timer(c.duration, fired.Callback(), std::string("d"), c.loops, false);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            timer.Update(c.steps[i]);
            EXPECT_EQ(static_cast<int>(fired.data.size()), c.firedAfter[i])
                << c.duration << " " << c.loops << " " << i;
        }
        EXPECT_EQ(timer.IsDone(), c.doneAtEnd) << c.duration << " " << c.loops;
    }
}

TEST(BaseTimer, PauseStopsCountingAndStartContinuesTheCycle) {
    Fired fired;
    BaseTimer timer(1.0f, fired.Callback(), std::string("x"));
    timer.Update(0.6f);
    timer.Pause();
    // Ignored while paused. Start() then continues from 0.6, so a further 0.4 completes the 1 s
    // cycle.
    timer.Update(5.0f);
    EXPECT_FLOAT_EQ(timer.CurrentCycleElapsedTime(), 0.6f);
    EXPECT_TRUE(fired.data.empty());
    timer.Start();
    timer.Update(0.4f);
    EXPECT_EQ(fired.data, std::vector<std::string>{"x"});
    EXPECT_TRUE(timer.IsDone());

    // Created paused by the last argument; otherwise its zero duration would fire on the first
    // update.
    BaseTimer paused(0.0f, fired.Callback(), std::string("y"), 1, true);
    paused.Update(1.0f);
    EXPECT_EQ(fired.data.size(), 1u);
}

TEST(BaseTimer, CallbackMayChangeTheLoopCountOrKillItsOwnTimer) {
    // Declared ahead of the timer so that the callback can refer to it; it is assigned before the
    // first Update.
    std::shared_ptr<BaseTimer> timer;
    int calls = 0;
    timer = std::make_shared<BaseTimer>(
        0.0f,
        [&](const std::any&) {
            ++calls;
            timer->SetLoopCount(timer->LoopCount() + 1); // keeps it going
            if (calls == 3) {
                // The kill outweighs the loop added just above, so the fourth and fifth updates do
                // nothing.
                timer->DoKill();
            }
        },
        std::any(42));
    for (int i = 0; i < 5; ++i) {
        timer->Update(0.1f);
    }
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(timer->IsDone());
    EXPECT_EQ(std::any_cast<int>(timer->TimerData()), 42); // DoKill leaves TimerData alone
}

// Members are initialised in the order written, so A is created before B, and the test about
// changes during a pass relies on A having the lower id.
class TimerManagerTest : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject& host = world.CreateGameObject("Timers");
    TimerManager& manager = host.AddComponent<TimerManager>();
    engine::GameObject& a = world.CreateGameObject("A");
    engine::GameObject& b = world.CreateGameObject("B");
};

TEST_F(TimerManagerTest, AdvancesByScaledTimeAndDropsFinishedTimers) {
    Fired fired;
    manager.Add(a, std::make_shared<BaseTimer>(0.25f, fired.Callback(), std::string("a"), 2, false));
    manager.Add(b.GetInstanceID(), nullptr); // a null timer in the table must not break the pass
    engine::Time::SetTimeScale(0.5f);
    world.Run(2, 0.25f); // 0.125 s of game time per frame
    // Two frames give 0.25 s, one full cycle; two more complete the second and last loop, after
    // which the timer leaves the table.
    EXPECT_EQ(fired.data.size(), 1u);
    world.Run(2, 0.25f);
    EXPECT_EQ(fired.data.size(), 2u);
    EXPECT_EQ(manager.Find(a.GetInstanceID()), nullptr);
    // What remains is the null entry stored for B.
    EXPECT_EQ(manager.Count(), 1u);
}

TEST_F(TimerManagerTest, AddForTheSameOwnerKillsTheOlderTimerAndRemoveKillsToo) {
    Fired fired;
    auto older = std::make_shared<BaseTimer>(0.0f, fired.Callback(), std::string("old"), 10, false);
    auto newer = std::make_shared<BaseTimer>(0.0f, fired.Callback(), std::string("new"), 10, false);
    manager.Add(a, older);
    manager.Add(a, newer);
    EXPECT_TRUE(older->IsDone());
    // Clears the done mark while loops remain and the duration is zero, so only the dropped
    // callback keeps "old" from being recorded.
    older->SetIsDone(false);
    older->Update(1.0f); // its creator keeps updating it: the callback is gone
    world.Step(0.1f);
    EXPECT_EQ(fired.data, std::vector<std::string>{"new"});

    manager.Remove(a);
    EXPECT_TRUE(newer->IsDone());
    EXPECT_EQ(manager.Count(), 0u);
    manager.Remove(12345); // an id never added is a no-op
}

TEST_F(TimerManagerTest, KilledDirectlyIsRemovedAtTheNextPass) {
    // Needs neither a callback nor data, and at 10 s it cannot finish by itself within the one
    // step below.
    auto timer = std::make_shared<BaseTimer>(10.0f, nullptr, std::any());
    manager.Add(a, timer);
    timer->DoKill();
    // Killing a timer does not touch the table; the entry goes when the next pass finds it done.
    EXPECT_EQ(manager.Count(), 1u);
    world.Step(0.1f);
    EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(TimerManagerTest, CallbacksMayChangeTheTableDuringThePass) {
    Fired fired;
    std::shared_ptr<BaseTimer> replacement;
    std::shared_ptr<BaseTimer> victim =
        std::make_shared<BaseTimer>(0.0f, fired.Callback(), std::string("b"), 5, false);
    // a's last cycle stores a fresh timer for a and removes b's
    auto first = std::make_shared<BaseTimer>(
        0.0f,
        [&](const std::any&) {
            fired.data.push_back("a");
            replacement = std::make_shared<BaseTimer>(0.0f, fired.Callback(), std::string("a2"), 1, false);
            // Replaces the entry whose callback is running. When the pass then drops the finished
            // timer, it must not take the new one with it.
            manager.Add(a, replacement);
            manager.Remove(b);
        },
        std::any());
    const bool aFirst = a.GetInstanceID() < b.GetInstanceID();
    // The scenario depends on A's callback running before B's turn, so the test stops here if the
    // ids are the other way round.
    ASSERT_TRUE(aFirst);
    manager.Add(a, first);
    manager.Add(b, victim);
    world.Step(0.1f);
    // the timer added mid-pass first runs in the next pass, and b's was removed before its turn
    EXPECT_EQ(fired.data, std::vector<std::string>{"a"});
    EXPECT_EQ(manager.Find(a.GetInstanceID()), replacement);
    EXPECT_EQ(manager.Find(b.GetInstanceID()), nullptr);
    // The replacement has a single loop: it fires once in this pass and is dropped, which leaves
    // the table empty.
    world.Step(0.1f);
    EXPECT_EQ(fired.data, (std::vector<std::string>{"a", "a2"}));
    EXPECT_EQ(manager.Count(), 0u);
}

} // namespace
