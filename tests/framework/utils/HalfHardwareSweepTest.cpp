// Compares the half conversions with the processor's F16C instructions (or the FP16 library where
// the processor has none) over every float and every half.
#include "framework/utils/HalfTypeUtils.h"

#include <fp16.h>
#include <gtest/gtest.h>
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using Zor::Network::Utils::HalfTypeUtils;

bool IsNan(std::uint32_t u) {
    return (u & 0x7F800000u) == 0x7F800000u && (u & 0x7FFFFFu) != 0;
}

// NaNs keep their top ten payload bits, unquieted, and never become infinity.
std::uint16_t ExpectedNanHalf(std::uint32_t u) {
    const std::uint32_t payload = (u & 0x7FFFFFu) >> 13;
    return static_cast<std::uint16_t>(((u >> 16) & 0x8000u) | 0x7C00u | std::max(payload, 1u));
}

struct Mismatches {
    std::uint64_t count = 0;
    std::uint32_t first = 0;
    void Note(std::uint32_t u) {
        if (count++ == 0) {
            first = u;
        }
    }
};

__attribute__((target("f16c"))) std::uint16_t HardwareHalf(float f) {
    return static_cast<std::uint16_t>(_cvtss_sh(f, _MM_FROUND_TO_NEAREST_INT));
}
__attribute__((target("f16c"))) float HardwareFloat(std::uint16_t h) {
    return _cvtsh_ss(h);
}

__attribute__((target("f16c"))) void SweepF16C(std::uint32_t begin, std::uint32_t end, Mismatches& out) {
    std::uint32_t u = begin;
    do {
        const float f = std::bit_cast<float>(u);
        const std::uint16_t ours = HalfTypeUtils::Convert(f);
        if (ours != HardwareHalf(f) && !(IsNan(u) && ours == ExpectedNanHalf(u))) {
            out.Note(u);
        }
    } while (u++ != end);
}

void SweepLibrary(std::uint32_t begin, std::uint32_t end, Mismatches& out) {
    std::uint32_t u = begin;
    do {
        const std::uint16_t ours = HalfTypeUtils::Convert(std::bit_cast<float>(u));
        const std::uint16_t expected =
            IsNan(u) ? ExpectedNanHalf(u) : fp16_ieee_from_fp32_value(std::bit_cast<float>(u));
        if (ours != expected) {
            out.Note(u);
        }
    } while (u++ != end);
}

TEST(HalfHardwareSweep, EveryFloatConvertsAsTheHardwareDoes) {
    const bool f16c = __builtin_cpu_supports("f16c");
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<Mismatches> results(threads);
    std::vector<std::thread> workers;
    const std::uint64_t total = std::uint64_t{1} << 32;
    for (unsigned t = 0; t < threads; ++t) {
        const auto begin = static_cast<std::uint32_t>(total * t / threads);
        const auto end = static_cast<std::uint32_t>(total * (t + 1) / threads - 1);
        workers.emplace_back([=, &results] {
            if (f16c) {
                SweepF16C(begin, end, results[t]);
            } else {
                SweepLibrary(begin, end, results[t]);
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    for (const Mismatches& m : results) {
        EXPECT_EQ(m.count, 0u) << "first at float bits 0x" << std::hex << m.first;
    }
}

TEST(HalfHardwareSweep, EveryHalfConvertsAsTheHardwareDoes) {
    const bool f16c = __builtin_cpu_supports("f16c");
    for (std::uint32_t h = 0; h <= 0xFFFF; ++h) {
        const auto half = static_cast<std::uint16_t>(h);
        const std::uint32_t ours = std::bit_cast<std::uint32_t>(HalfTypeUtils::Convert(half));
        const bool nan = (h & 0x7C00u) == 0x7C00u && (h & 0x3FFu) != 0;
        if (nan) {
            // the payload stays where the hardware would also set the quiet bit
            const std::uint32_t expected = (h & 0x8000u) << 16 | 0x7F800000u | (h & 0x3FFu) << 13;
            ASSERT_EQ(ours, expected) << std::hex << h;
            continue;
        }
        const float reference = f16c ? HardwareFloat(half) : fp16_ieee_to_fp32_value(half);
        ASSERT_EQ(ours, std::bit_cast<std::uint32_t>(reference)) << std::hex << h;
    }
}

} // namespace
