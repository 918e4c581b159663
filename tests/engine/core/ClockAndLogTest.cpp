/*
 * Checks the clock that World::Run advances and engine::Time reads, and the lines that LogCapture
 * keeps for four kinds of log call.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Clock, ScaledAndUnscaledTimeAndFrameCount) {
    engine::World world;
    engine::Time::SetTimeScale(0.5f);
    // Three frames of 0.1 at scale 0.5 add up to 0.15 scaled and 0.3 unscaled seconds.
    world.Run(3, 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(engine::Time::Now(), 0.15, 1e-6);
    EXPECT_NEAR(engine::Time::UnscaledNow(), 0.3, 1e-6);
    EXPECT_EQ(engine::Time::FrameCount(), 3);
    // A negative scale is stored as 0, so time can stop but not run backwards.
    engine::Time::SetTimeScale(-1.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST(Log, CapturesEachKindOfLine) {
    engine::LogCapture log;
    engine::Log::Info("[A] - info");
    engine::Log::Warning("[A] - warning");
    engine::Log::Error("[A] - error");
    // The exception's what() text follows the message after a colon.
    engine::Log::Exception("[A] - failed", std::runtime_error("boom"));
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[A] - info"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[A] - warning"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[A] - error"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "[A] - failed: boom"));
}

} // namespace
