// Compares the half conversions with the processor's F16C instructions (or the FP16 library where
// the processor has none) over every float and every half, and the portable array conversion
// with the single one over every float.
#include "framework/utils/HalfTypeUtils.h"

#include <fp16.h>
#include <gtest/gtest.h>
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

namespace {

using Zor::Network::Utils::HalfTypeUtils;

// Works on the bits, so a signalling NaN is not changed by passing through a float register. A
// zero mantissa with this exponent is infinity, not NaN.
bool IsNan(std::uint32_t u) {
    return (u & 0x7F800000u) == 0x7F800000u && (u & 0x7FFFFFu) != 0;
}

// NaNs keep their top ten payload bits, unquieted, and never become infinity.
std::uint16_t ExpectedNanHalf(std::uint32_t u) {
    // Dropping 13 of the 23 mantissa bits leaves the ten a half can hold. For 0x7F800001 that
    // leaves 0, which would read as infinity, so it is raised to 1 and gives 0x7C01.
    const std::uint32_t payload = (u & 0x7FFFFFu) >> 13;
    return static_cast<std::uint16_t>(((u >> 16) & 0x8000u) | 0x7C00u | std::max(payload, 1u));
}

// Each worker thread has its own, so counting needs no lock.
struct Mismatches {
    std::uint64_t count = 0;
    std::uint32_t first = 0;
    void Note(std::uint32_t u) {
        if (count++ == 0) {
            first = u;
        }
    }
};

// The portable array conversion of the eight floats from `first` on.
void Portable(std::uint32_t first, std::uint16_t (&halves)[8]) {
    float floats[8];
    for (std::uint32_t k = 0; k < 8; ++k) {
        floats[k] = std::bit_cast<float>(first + k);
    }
    HalfTypeUtils::ConvertPortable(floats, halves);
}

// Eight floats at a time, kept in registers, so that it stays quick under the sanitizers too.
__attribute__((target("avx2,f16c"))) void SweepF16C(std::uint64_t begin, std::uint64_t end, Mismatches& out) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // The range must begin and end on a multiple of 8. The counter is 64 bits wide because the
    // last range ends at 2^32, which 32 bits cannot hold.
    for (std::uint64_t base = begin; base < end; base += 8) {
        const __m256i bits = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(base)), lanes);
        // The rounding mode is part of the instruction, so the thread's own mode does not affect
        // the reference.
        const __m128i hardware = _mm256_cvtps_ph(_mm256_castsi256_ps(bits), _MM_FROUND_TO_NEAREST_INT);
        const auto first = static_cast<std::uint32_t>(base);
        auto half = [first](std::uint32_t k) {
            return static_cast<short>(HalfTypeUtils::Convert(std::bit_cast<float>(first + k)));
        };
        const __m128i converted =
            _mm_setr_epi16(half(0), half(1), half(2), half(3), half(4), half(5), half(6), half(7));
        std::uint16_t portable[8];
        Portable(first, portable);
        const __m128i bulk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(portable));
        // Each compare yields 16 equal bytes, a mask of 0xFFFF, when all eight halves agree. Most
        // groups end here, and the rest are looked at one by one.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(converted, hardware)) == 0xFFFF &&
            _mm_movemask_epi8(_mm_cmpeq_epi16(converted, bulk)) == 0xFFFF) {
            continue;
        }
        alignas(16) std::uint16_t reference[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(reference), hardware);
        for (std::uint32_t k = 0; k < 8; ++k) {
            const std::uint32_t u = first + k;
            const std::uint16_t mine = HalfTypeUtils::Convert(std::bit_cast<float>(u));
            // The hardware sets the quiet bit of a NaN, so 0x7F800001 becomes 0x7E00 there and
            // 0x7C01 here. That difference is accepted for NaNs alone. The portable result must
            // equal the single one in any case.
            if ((mine != reference[k] && !(IsNan(u) && mine == ExpectedNanHalf(u))) || portable[k] != mine) {
                out.Note(u);
            }
        }
    }
}

void SweepLibrary(std::uint64_t begin, std::uint64_t end, Mismatches& out) {
    for (std::uint64_t base = begin; base < end; base += 8) {
        std::uint16_t portable[8];
        Portable(static_cast<std::uint32_t>(base), portable);
        for (std::uint32_t k = 0; k < 8; ++k) {
            const auto u = static_cast<std::uint32_t>(base + k);
            const float f = std::bit_cast<float>(u);
            const std::uint16_t ours = HalfTypeUtils::Convert(f);
            // For NaNs the library is not consulted, and the expected payload takes its place.
            if (ours != (IsNan(u) ? ExpectedNanHalf(u) : fp16_ieee_from_fp32_value(f)) ||
                portable[k] != ours) {
                out.Note(u);
            }
        }
    }
}

TEST(HalfHardwareSweep, EveryFloatConvertsAsTheHardwareDoes) {
    // SweepF16C also uses AVX2 integer addition, so F16C alone is not enough to call it.
    const bool f16c = HalfTypeUtils::HasF16C() && __builtin_cpu_supports("avx2");
    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const std::uint64_t groups = (std::uint64_t{1} << 32) / 8;
    std::vector<Mismatches> results(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        // Dividing in groups and then multiplying by 8 keeps the borders on multiples of 8. Each
        // range ends where the next begins. With three threads the first ends at 178956970 * 8 =
        // 1431655760.
        const std::uint64_t begin = groups * t / threads * 8;
        const std::uint64_t end = groups * (t + 1) / threads * 8;
        // t, begin and end are copied because they change or vanish while the worker runs. The
        // results vector already has its full size, so the references into it stay valid.
        workers.emplace_back([=, &results] {
            if (f16c) {
                SweepF16C(begin, end, results[t]);
            } else {
                SweepLibrary(begin, end, results[t]);
            }
        });
    }
    // The results may be read only after all workers have finished.
    for (auto& worker : workers) {
        worker.join();
    }
    for (const Mismatches& m : results) {
        EXPECT_EQ(m.count, 0u) << "first at float bits 0x" << std::hex << m.first;
    }
}

// Blocks spread over the whole range, and every NaN, which the fast path hands back.
TEST(HalfHardwareSweep, ArrayConversionMatchesTheSingleOne) {
    constexpr std::uint32_t kBlock = 4096;
    std::vector<float> floats(kBlock);
    std::vector<std::uint16_t> halves(kBlock);
    std::vector<std::uint16_t> portable(kBlock);
    Mismatches mismatches;
    // Compares both array conversions with the single one for a block of consecutive bit patterns.
    // It reuses the buffers, so each call overwrites the last block.
    auto check = [&](std::uint32_t first) {
        for (std::uint32_t k = 0; k < kBlock; ++k) {
            floats[k] = std::bit_cast<float>(first + k);
        }
        HalfTypeUtils::Convert(std::span<const float>(floats), std::span<std::uint16_t>(halves));
        HalfTypeUtils::ConvertPortable(std::span<const float>(floats), std::span<std::uint16_t>(portable));
        for (std::uint32_t k = 0; k < kBlock; ++k) {
            const std::uint16_t single = HalfTypeUtils::Convert(floats[k]);
            if (halves[k] != single || portable[k] != single) {
                mismatches.Note(first + k);
            }
        }
    };
    // Takes one block of 4096 in every 509, which makes 2061 blocks over the whole range. The last
    // one still ends below 2^32.
    for (std::uint64_t first = 0; first < (std::uint64_t{1} << 32); first += std::uint64_t{kBlock} * 509) {
        check(static_cast<std::uint32_t>(first));
    }
    // From 0x7F800000 to 0x7FFFFFFF lie infinity and the NaNs, 2048 blocks for each sign.
    for (std::uint32_t sign : {0u, 0x80000000u}) {
        for (std::uint32_t first = 0x7F800000u; first < 0x80000000u; first += kBlock) {
            check(sign | first);
        }
    }
    // a length that is not a multiple of the vector width
    HalfTypeUtils::Convert(std::span<const float>(floats).first(13),
                           std::span<std::uint16_t>(halves).first(13));
    HalfTypeUtils::ConvertPortable(std::span<const float>(floats).first(13),
                                   std::span<std::uint16_t>(portable).first(13));
    for (std::uint32_t k = 0; k < 13; ++k) {
        EXPECT_EQ(halves[k], HalfTypeUtils::Convert(floats[k]));
        EXPECT_EQ(portable[k], HalfTypeUtils::Convert(floats[k]));
    }
    EXPECT_EQ(mismatches.count, 0u) << "first at float bits 0x" << std::hex << mismatches.first;
}

// The target attribute permits the instruction in this function alone, so it may be called only
// where HasF16C() is true.
__attribute__((target("f16c"))) float HardwareFloat(std::uint16_t h) {
    return _cvtsh_ss(h);
}

TEST(HalfHardwareSweep, EveryHalfConvertsAsTheHardwareDoes) {
    const bool f16c = HalfTypeUtils::HasF16C();
    // The counter is wider than a half, since a 16-bit one would wrap after 0xFFFF and never end
    // the loop.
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
        // Comparing bits tells -0 from +0, which a comparison of floats would not.
        ASSERT_EQ(ours, std::bit_cast<std::uint32_t>(reference)) << std::hex << h;
    }
}

} // namespace
