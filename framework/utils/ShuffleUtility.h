// Shuffles random-access ranges in place, drawing from a shared generator or from a per-thread one.
#pragma once

#include "engine/core/Random.h"
#include "framework/utils/ThreadSafeRandom.h"

#include <cstdint>
#include <iterator>
#include <ranges>

namespace Zor::Utils {

// Fisher-Yates, filling the range from its end: each step swaps the last unfilled slot with a
// uniformly drawn slot at or before it. `Shuffle` draws from one unlocked generator, so only one
// thread may call it at a time; `ThreadSafeShuffle` draws from ThreadSafeRandom's per-thread
// generator and may run on many threads at once, as long as they shuffle different ranges.
class ShuffleUtility {
public:
    template <std::ranges::random_access_range List>
    requires std::ranges::sized_range<List>
    static void Shuffle(List&& list) { ShuffleWith(Rng(), list); }

    template <std::ranges::random_access_range List>
    requires std::ranges::sized_range<List>
    static void ThreadSafeShuffle(List&& list) { ShuffleWith(ThreadSafeRandom::ThisThreadsRandom(), list); }

    template <std::ranges::random_access_range List>
    requires std::ranges::sized_range<List>
    static void ShuffleWith(engine::RandomSource& random, List&& list) {
        auto first = std::ranges::begin(list);
        auto n = static_cast<std::uint64_t>(std::ranges::size(list));
        while (n > 1) {
            const std::uint64_t k = Below(random, n);
            n -= 1;
            std::ranges::iter_swap(first + static_cast<std::ptrdiff_t>(k),
                                   first + static_cast<std::ptrdiff_t>(n));
        }
    }

    // A uniform draw from [0, bound), without division in the common case (Lemire's method).
    static std::uint64_t Below(engine::RandomSource& random, std::uint64_t bound) {
        if (bound <= 0xFFFFFFFFu) {
            const auto bound32 = static_cast<std::uint32_t>(bound);
            std::uint64_t product = std::uint64_t{random.NextU32()} * bound32;
            auto low = static_cast<std::uint32_t>(product);
            if (low < bound32) {
                const std::uint32_t threshold = (0u - bound32) % bound32;
                while (low < threshold) {
                    product = std::uint64_t{random.NextU32()} * bound32;
                    low = static_cast<std::uint32_t>(product);
                }
            }
            return product >> 32;
        }
        using Wide = unsigned __int128;
        auto draw64 = [&random] { return (std::uint64_t{random.NextU32()} << 32) | random.NextU32(); };
        Wide product = Wide{draw64()} * bound;
        auto low = static_cast<std::uint64_t>(product);
        if (low < bound) {
            const std::uint64_t threshold = (0u - bound) % bound;
            while (low < threshold) {
                product = Wide{draw64()} * bound;
                low = static_cast<std::uint64_t>(product);
            }
        }
        return static_cast<std::uint64_t>(product >> 64);
    }

private:
    // The shared generator, seeded from the clock when first used.
    static engine::RandomSource& Rng();
};

} // namespace Zor::Utils
