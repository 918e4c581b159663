/*
 * Checks a timer that fires its listeners once per interval of run time, and the manager that
 * advances running timers after each frame. Start puts a timer on the manager's list, and Pause,
 * Reset or reaching the repeat count takes it off. Some tests call Update directly for exact
 * control of time, while others step the world and let the manager do it. Copies of a timer share
 * one state, so the list can be searched by equality.
 */
#include "framework/timer/SimpleTimer.h"
#include "engine/core/World.h"
#include "framework/timer/SimpleTimerManager.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SimpleTimerTest : public ::testing::Test {
protected:
    engine::World world;
    int fired = 0;
    SimpleTimer::Listener count = [this] { ++fired; };

    // Asks Existing(), which may be null, and treats that as not listed. The count must be exactly
    // 1, so a timer entered twice fails as well.
    bool Listed(const SimpleTimer& timer) const {
        const auto* manager = SimpleTimerManager::Existing();
        if (manager == nullptr) {
            return false;
        }
        const auto& timers = manager->Timers();
        return std::count(timers.begin(), timers.end(), timer) == 1;
    }
};

// A zero or negative interval becomes 0.001 s in the constructor, but the setter stores 0 as
// given.
TEST_F(SimpleTimerTest, IntervalIsClampedOnlyInTheConstructor) {
    EXPECT_FLOAT_EQ(SimpleTimer(0.0f, 1).TimeIntervalSeconds(), 0.001f);
    EXPECT_FLOAT_EQ(SimpleTimer(-3.0f, 1).TimeIntervalSeconds(), 0.001f);
    SimpleTimer timer(2.0f, 1);
    timer.SetTimeIntervalSeconds(0.0f);
    EXPECT_EQ(timer.TimeIntervalSeconds(), 0.0f);
}

// An interval counts once the run time is strictly beyond its multiple: 0.5 + 0.5 gives 1.0 and no
// call, and 0.25 more gives the first. One long update catches up, so 3.5 s fires three times, or
// twice when the repeat count is 2. With a count of 0 or less the first update stops the timer
// without a call.
TEST_F(SimpleTimerTest, FiresWhenRunTimeExceedsEachMultipleOfTheInterval) {
    struct Case {
        int repeat;
        std::vector<float> steps;
        std::vector<int> firedAfter;
        bool runningAtEnd;
    };
    const Case cases[] = {
        {10, {0.5f, 0.5f, 0.25f}, {0, 0, 1}, true}, // exactly 1.0 has not fired yet
        {10, {3.5f}, {3}, true},
        {2, {3.5f}, {2}, false},
        {0, {5.0f}, {0}, false},
        {-1, {5.0f}, {0}, false},
    };
    for (const Case& c : cases) {
        fired = 0;
        SimpleTimer timer(1.0f, c.repeat);
        timer.AddEventListener(count);
        timer.Start();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // The world is not stepped here, so the manager adds no time of its own.
            timer.Update(c.steps[i]);
            EXPECT_EQ(fired, c.firedAfter[i]) << c.repeat << " " << i;
        }
        EXPECT_EQ(timer.IsRunning(), c.runningAtEnd) << c.repeat;
        EXPECT_EQ(Listed(timer), c.runningAtEnd) << c.repeat;
        // Stops the cases that are still running, so that their timers leave the manager before
        // the next case.
        timer.Reset();
    }
}

// With a time scale of 0 only unscaled time can move the timer. Steps of 0.125 s reach 0.25 in
// frame 2, which is not yet beyond the interval. The calls therefore come at 0.375, 0.625 and
// 0.875 s, in frames 3, 5 and 7.
TEST_F(SimpleTimerTest, ManagerAdvancesRunningTimersAfterTheFrameByUnscaledTime) {
    engine::Time::SetTimeScale(0.0f);
    SimpleTimer timer(0.25f, 3);
    std::vector<long long> frames;
    timer.AddEventListener([&] { frames.push_back(engine::Time::FrameCount()); });
    timer.Start();
    world.Run(6, 0.125f);
    EXPECT_EQ(frames, (std::vector<long long>{3, 5}));
    world.Run(4, 0.125f);
    EXPECT_EQ(frames, (std::vector<long long>{3, 5, 7}));
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(Listed(timer));

    // started again at its repeat count: stopped by the next pass without firing
    timer.Start();
    EXPECT_TRUE(Listed(timer));
    // A whole second would be worth several intervals, so the missing call is due to the used-up
    // repeat count.
    world.Step(1.0f);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(SimpleTimerTest, ListenersAddRemoveAndReset) {
    SimpleTimer timer(1.0f, 100);
    std::string calls;
    SimpleTimer::Listener x = [&] { calls += "x"; };
    SimpleTimer::Listener y = [&] { calls += "y"; };
    timer.AddEventListener(x);
    timer.AddEventListener(y);
    timer.AddEventListener(x);
    timer.Start();
    timer.Update(1.5f);
    // Listeners run in the order they were added, and one added twice is called twice.
    EXPECT_EQ(calls, "xyx");
    timer.RemoveEventListener(x);     // the latest registration goes
    timer.RemoveEventListener(count); // not registered: nothing happens
    timer.Update(1.0f);
    // Without the second x the remaining order is x, y, so the second interval, passed at 2.5 s,
    // appends "xy".
    EXPECT_EQ(calls, "xyxxy");

    timer.Reset();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.UsedCount(), 0);
    EXPECT_EQ(timer.RunTime(), 0.0f);
    timer.Start();
    timer.Update(5.0f);
    // Reset has dropped the listeners too: intervals are counted again from zero, yet nothing is
    // called.
    EXPECT_EQ(calls, "xyxxy");
    EXPECT_EQ(timer.UsedCount(), 4); // 5 s is not beyond the fifth interval
}

TEST_F(SimpleTimerTest, StartAndPauseAreIdempotentAndCopiesShareTheTimer) {
    SimpleTimer timer(1.0f, 5);
    timer.Pause();
    EXPECT_EQ(SimpleTimerManager::Existing(), nullptr); // stopping creates no manager
    timer.Start();
    SimpleTimer copy = timer;
    copy.Start();
    EXPECT_EQ(SimpleTimerManager::Instance().Timers().size(), 1u);
    copy.Pause();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_TRUE(SimpleTimerManager::Instance().Timers().empty());
    SimpleTimerManager& manager = SimpleTimerManager::Instance();
    // Adding directly to the manager is also guarded against duplicates, not just a repeated
    // Start.
    manager.AddTimer(timer);
    manager.AddTimer(timer);
    EXPECT_EQ(manager.Timers().size(), 1u);
    EXPECT_TRUE(manager.GetGameObject().GetTransform().Parent() == nullptr);
}

// Each interval is 0.05 s and the step 0.1 s, which is exactly two intervals and so not beyond the
// second: a timer advanced once fires once. The listeners change the manager's list while it is
// being walked.
TEST_F(SimpleTimerTest, PassAdvancesEveryRunningTimerOnceWhateverListenersDo) {
    SimpleTimer first(0.05f, 1);
    SimpleTimer second(0.05f, 100);
    SimpleTimer third(0.05f, 100);
    SimpleTimer late(0.05f, 100);
    int secondFired = 0, lateFired = 0, thirdFired = 0;
    // first stops in its own update; second moves up into its place and must still run
    second.AddEventListener([&] {
        ++secondFired;
        second.Pause(); // leaves and joins again: advanced once only
        second.Start();
        late.Start();
    });
    third.AddEventListener([&] { ++thirdFired; });
    late.AddEventListener([&] { ++lateFired; });
    first.Start();
    second.Start();
    third.Start();
    world.Step(0.1f);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_EQ(secondFired, 1);
    EXPECT_EQ(thirdFired, 1);
    EXPECT_EQ(lateFired, 1); // started during the pass, advanced in it
    // A second advance in the same pass would have left 0.2 here.
    EXPECT_FLOAT_EQ(second.RunTime(), 0.1f);
}

TEST_F(SimpleTimerTest, ManagerSurvivesSceneLoadsAndStopsItsTimersWhenDestroyed) {
    SimpleTimer timer(1.0f, 5);
    timer.Start();
    SimpleTimerManager* manager = &SimpleTimerManager::Instance();
    // The destruction takes effect within the next step. That step of 0.1 s is far short of the 1
    // s interval, so the timer stops because its manager goes, not because it ran out. Starting it
    // again brings up a new manager.
    world.Destroy(manager->GetGameObject());
    world.Step(0.1f);
    EXPECT_EQ(SimpleTimerManager::Existing(), nullptr);
    EXPECT_FALSE(timer.IsRunning());
    timer.Start();
    EXPECT_TRUE(Listed(timer));
}

} // namespace

namespace {

// Builds its own world, because the scene file has to come from a content folder given in the
// settings.
TEST(SimpleTimerManagerScenes, TheManagerAndItsTimersLiveOnAcrossASceneLoad) {
    topple::test::TempFolder folder;
    folder.Write("scenes/Next.json", R"({"objects": [{"name": "Ground"}]})");
    engine::World world(engine::WorldSettings{.contentDir = folder.Path()});
    SimpleTimer timer(0.05f, 10);
    int fired = 0;
    timer.AddEventListener([&] { ++fired; });
    timer.Start();
    const engine::Handle<SimpleTimerManager> manager(SimpleTimerManager::Instance());
    // A failed load ends the test here, since the checks below would pass without any scene
    // change.
    ASSERT_TRUE(world.LoadSceneNow("Next"));
    world.Step(0.1f);
    EXPECT_TRUE(manager);
    // The handle shows that the old manager is still alive, and this that no second one has
    // replaced it.
    EXPECT_EQ(SimpleTimerManager::Existing(), manager.Get());
    EXPECT_EQ(fired, 1);
}

} // namespace
