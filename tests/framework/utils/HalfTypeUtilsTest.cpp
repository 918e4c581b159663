/*
 * Checks the conversions between float and half with chosen values, under changed rounding modes
 * and over all 65536 halves. Convert is overloaded: a float, or an int32 holding a float's bits,
 * gives a half, a uint16 gives a float, and spans convert whole arrays. The expected rule is
 * rounding to nearest, ties to even, with NaN payloads kept as far as they fit.
 */
#include "framework/utils/HalfTypeUtils.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace {

using Zor::Network::Utils::HalfTypeUtils;

float Bits(std::uint32_t u) {
    return std::bit_cast<float>(u);
}

// 65520 lies midway between 65504, the largest half, and 65536, and the tie goes to infinity. 1 +
// 2^-11 lies between 0x3C00 and 0x3C01 and goes down to the even one, while 1 + 3 * 2^-11 goes up
// to 0x3C02. 2^-25 is half the smallest subnormal and becomes 0, but the next float above it
// becomes 1.
TEST(HalfTypeUtils, FloatToHalfRoundsToNearestEven) {
    struct Case {
        float in;
        std::uint16_t out;
    };
    const Case cases[] = {
        {1.0f, 0x3C00},
        {65504.0f, 0x7BFF},
        {65519.0f, 0x7BFF},
        {65520.0f, 0x7C00},
        {-0.0f, 0x8000},
        {1.0f + std::ldexp(1.0f, -11), 0x3C00},
        {1.0f + 3 * std::ldexp(1.0f, -11), 0x3C02},
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(1.0f, -25), 0x0000},
        {std::nextafter(std::ldexp(1.0f, -25), 1.0f), 0x0001},
        {std::ldexp(1.0f, -14), 0x0400},
        {std::ldexp(1023.5f, -24), 0x0400}, // a subnormal that rounds up to the smallest normal
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {Bits(0x7FC00000), 0x7E00},
        {Bits(0x7F800001), 0x7C01},
        {Bits(0xFF802000), 0xFC01},
        {Bits(0x00000001), 0x0000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HalfTypeUtils::Convert(c.in), c.out) << std::hexfloat << c.in;
        EXPECT_EQ(HalfTypeUtils::Convert(std::bit_cast<std::int32_t>(c.in)), c.out);
    }
}

// Subnormal halves and their neighbours, one float in 61, under every rounding mode of the thread.
TEST(HalfTypeUtils, FloatToHalfIgnoresTheRoundingMode) {
    // This is 2^-26, a quarter of the smallest half: nearest gives 0, where rounding upward would
    // give 1. The loop covers 2^-27 up to 2^-13, both signs.
    std::vector<float> floats{Bits(0x32800000)};
    for (std::uint32_t u = 0x32000000; u < 0x39000000; u += 61) {
        floats.push_back(Bits(u));
        floats.push_back(Bits(u | 0x80000000u));
    }
    // The reference is taken before the mode is changed.
    std::vector<std::uint16_t> nearest(floats.size());
    for (std::size_t i = 0; i < floats.size(); ++i) {
        nearest[i] = HalfTypeUtils::Convert(floats[i]);
    }
    EXPECT_EQ(nearest[0], 0x0000);
    std::vector<std::uint16_t> bulk(floats.size());
    std::vector<std::uint16_t> portable(floats.size());
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < floats.size(); ++i) {
            wrong += HalfTypeUtils::Convert(floats[i]) != nearest[i];
        }
        HalfTypeUtils::Convert(std::span<const float>(floats), std::span<std::uint16_t>(bulk));
        HalfTypeUtils::ConvertPortable(std::span<const float>(floats), std::span<std::uint16_t>(portable));
        // Restored before the checks run, because the mode belongs to the thread and would carry
        // over into gtest and later tests.
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(wrong, 0u) << "mode " << mode;
        EXPECT_EQ(bulk, nearest) << "mode " << mode;
        EXPECT_EQ(portable, nearest) << "mode " << mode;
    }
}

TEST(HalfTypeUtils, HalfToFloatIsExact) {
    EXPECT_EQ(HalfTypeUtils::Convert(std::uint16_t{0x0001}), std::ldexp(1.0f, -24));
    EXPECT_EQ(HalfTypeUtils::Convert(std::uint16_t{0x03FF}), std::ldexp(1023.0f, -24));
    EXPECT_EQ(HalfTypeUtils::Convert(std::uint16_t{0x3C00}), 1.0f);
    EXPECT_EQ(HalfTypeUtils::Convert(std::uint16_t{0x7C00}), std::numeric_limits<float>::infinity());
    EXPECT_EQ(HalfTypeUtils::Convert(std::uint16_t{0xFC00}), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(HalfTypeUtils::Convert(std::uint16_t{0x7E00})));
    // -0 equals 0 in a comparison, so the sign has to be asked for.
    EXPECT_TRUE(std::signbit(HalfTypeUtils::Convert(std::uint16_t{0x8000})));
    // Also requires that the conversion can run at compile time.
    static_assert(HalfTypeUtils::Convert(1.0f) == 0x3C00);
}

// A float holds each half exactly, so nothing may be lost. This includes NaNs: 0x7C01 becomes
// 0x7F802000 and returns as 0x7C01, which setting the quiet bit on the way would break.
TEST(HalfTypeUtils, EveryHalfSurvivesTheRoundTrip) {
    for (std::uint32_t h = 0; h <= 0xFFFF; ++h) {
        const auto half = static_cast<std::uint16_t>(h);
        ASSERT_EQ(HalfTypeUtils::Convert(HalfTypeUtils::Convert(half)), half) << std::hex << h;
    }
}

} // namespace
