/*
 * Feeds made-up frame times to a StepPacer and counts the fixed steps it hands back. A table of
 * frame patterns runs through one helper, which starts a new pacer for each row, and a second test
 * looks at the remainder left between calls. No clock is read, so the results depend only on the
 * numbers given.
 */
#include "engine/core/StepPacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::StepPacer;

struct PacedRun {
    int steps = 0;
    int mostInOneFrame = 0;
};

PacedRun Pace(const std::vector<double>& frames, int repeat = 1) {
    StepPacer pacer;
    PacedRun run;
    for (int r = 0; r < repeat; ++r) {
        for (double seconds : frames) {
            const int steps = pacer.Advance(seconds);
            run.steps += steps;
            run.mostInOneFrame = std::max(run.mostInOneFrame, steps);
        }
    }
    return run;
}

TEST(StepPacer, RealTimeBecomesWholeStepsWithTheRestCarried) {
    struct Case {
        const char* what;
        std::vector<double> frames;
        int repeat;
        int steps;
        int mostInOneFrame;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A step is a sixtieth of a second. The uneven row gives 100 * (1/30 + 1/144) = 4.028 s, or
    // 241.67 steps, so 241 come out and the rest stays carried. The 0.5 s stall yields 15 steps, a
    // quarter second's worth.
    const Case cases[] = {
        {"a 60 Hz screen: one step a frame", {1.0 / 60.0}, 600, 600, 1},
        {"a 30 Hz screen: two a frame", {1.0 / 30.0}, 300, 600, 2},
        {"a 144 Hz screen: ten seconds are 600 steps", {1.0 / 144.0}, 1440, 600, 1},
        {"a 120 Hz screen: one every other frame", {1.0 / 120.0}, 1200, 600, 1},
        {"uneven frames add up", {1.0 / 30.0, 1.0 / 144.0}, 100, 241, 2},
        {"a stall counts as the longest frame", {0.5}, 1, 15, 15},
        {"a stall among short frames", {1.0 / 144.0, 0.5, 1.0 / 144.0}, 1, 15, 15},
        {"time running back or unreadable brings nothing", {-1.0, nan, 0.0}, 10, 0, 0},
    };
    for (const Case& c : cases) {
        const PacedRun run = Pace(c.frames, c.repeat);
        EXPECT_EQ(run.steps, c.steps) << c.what;
        EXPECT_EQ(run.mostInOneFrame, c.mostInOneFrame) << c.what;
    }
}

TEST(StepPacer, WhatIsCarriedStaysBelowAStepAndAResetDropsIt) {
    StepPacer pacer;
    EXPECT_EQ(pacer.Advance(0.01), 0);
    EXPECT_NEAR(pacer.Carried(), 0.01, 1e-12);
    EXPECT_EQ(pacer.Advance(0.01), 1);
    // 0.02 s in total, less the one step taken, leaves about 0.0033 s.
    EXPECT_NEAR(pacer.Carried(), 0.02 - engine::kFixedStepSeconds, 1e-12);
    pacer.Reset();
    EXPECT_EQ(pacer.Carried(), 0.0);
    EXPECT_EQ(pacer.Advance(0.01), 0);
}

} // namespace
