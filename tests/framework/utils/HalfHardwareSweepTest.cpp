// Compares the half conversions with the processor's F16C instructions (or the FP16 library where
// the processor has none) over every float and every half.
#include "framework/utils/HalfTypeUtils.h"

#include <fp16.h>
#include <gtest/gtest.h>
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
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

constexpr std::uint32_t kBlock = 4096;

// One block of consecutive float bit patterns through the single conversion, the array
// conversion and the reference.
struct Block {
    alignas(32) float floats[kBlock];
    std::uint16_t single[kBlock];
    std::uint16_t array[kBlock];
    std::uint16_t reference[kBlock];
};

__attribute__((target("f16c,avx"))) void ReferenceF16C(Block& block) {
    for (std::uint32_t k = 0; k < kBlock; k += 8) {
        const __m128i halves = _mm256_cvtps_ph(_mm256_load_ps(block.floats + k), _MM_FROUND_TO_NEAREST_INT);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block.reference + k), halves);
    }
}

void ReferenceLibrary(Block& block) {
    for (std::uint32_t k = 0; k < kBlock; ++k) {
        block.reference[k] = fp16_ieee_from_fp32_value(block.floats[k]);
    }
}

void Sweep(std::uint64_t begin, std::uint64_t end, bool f16c, Mismatches& singles, Mismatches& arrays) {
    auto block = std::make_unique<Block>();
    for (std::uint64_t first = begin; first < end; first += kBlock) {
        const auto base = static_cast<std::uint32_t>(first);
        std::uint32_t differences = 0;
        for (std::uint32_t k = 0; k < kBlock; ++k) {
            block->floats[k] = std::bit_cast<float>(base + k);
            block->single[k] = HalfTypeUtils::Convert(block->floats[k]);
        }
        HalfTypeUtils::Convert(std::span<const float>(block->floats), std::span<std::uint16_t>(block->array));
        if (f16c) {
            ReferenceF16C(*block);
        } else {
            ReferenceLibrary(*block);
        }
        for (std::uint32_t k = 0; k < kBlock; ++k) {
            differences |= (block->single[k] ^ block->reference[k]) | (block->single[k] ^ block->array[k]);
        }
        if (differences == 0) {
            continue;
        }
        for (std::uint32_t k = 0; k < kBlock; ++k) {
            const std::uint32_t u = base + k;
            const std::uint16_t expected = IsNan(u) ? ExpectedNanHalf(u) : block->reference[k];
            if (block->single[k] != expected) {
                singles.Note(u);
            }
            if (block->array[k] != block->single[k]) {
                arrays.Note(u);
            }
        }
    }
}

TEST(HalfHardwareSweep, EveryFloatConvertsAsTheHardwareDoes) {
    const bool f16c = __builtin_cpu_supports("f16c") && __builtin_cpu_supports("avx");
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const std::uint64_t blocks = (std::uint64_t{1} << 32) / kBlock;
    std::vector<Mismatches> singles(threads);
    std::vector<Mismatches> arrays(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        const std::uint64_t begin = blocks * t / threads * kBlock;
        const std::uint64_t end = blocks * (t + 1) / threads * kBlock;
        workers.emplace_back([=, &singles, &arrays] { Sweep(begin, end, f16c, singles[t], arrays[t]); });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    for (unsigned t = 0; t < threads; ++t) {
        EXPECT_EQ(singles[t].count, 0u) << "first at float bits 0x" << std::hex << singles[t].first;
        EXPECT_EQ(arrays[t].count, 0u)
            << "array conversion, first at float bits 0x" << std::hex << arrays[t].first;
    }
}

__attribute__((target("f16c"))) float HardwareFloat(std::uint16_t h) {
    return _cvtsh_ss(h);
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
