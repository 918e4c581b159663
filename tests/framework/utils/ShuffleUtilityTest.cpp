/*
 * Checks that shuffling keeps the items, favours no order and can run on several threads at once,
 * and that bounded draws and thread seeds stay in range. Tests of the distribution and the bounds
 * use a generator with a fixed seed, so they give the same result on each run.
 */
#include "framework/utils/ShuffleUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using Zor::Utils::ShuffleUtility;
using Zor::Utils::ThreadSafeRandom;

TEST(ShuffleUtility, KeepsEveryItemExactlyOnce) {
    std::vector<int> empty;
    ShuffleUtility::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"a"};
    ShuffleUtility::ThreadSafeShuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"a"});

    std::vector<int> items(1000);
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> shuffled = items;
    ShuffleUtility::Shuffle(shuffled);
    // A fair shuffle returns the original order once in 1000! tries, so this can't realistically
    // fail by chance. Sorting then shows that no item was lost or doubled.
    EXPECT_NE(shuffled, items);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, items);
}

TEST(ShuffleUtility, EveryOrderOfThreeItemsIsEquallyLikely) {
    engine::RandomSource random(7);
    std::array<int, 6> seen{};
    const int rounds = 60000;
    for (int r = 0; r < rounds; ++r) {
        std::array<int, 3> items{0, 1, 2};
        ShuffleUtility::ShuffleWith(random, items);
        // Gives each of the six orders its own slot: the first item picks a pair of slots and the
        // order of the other two picks one of them. For {1, 2, 0} that is 1 * 2 + 1 = 3.
        seen[static_cast<std::size_t>(items[0] * 2 + (items[1] > items[2] ? 1 : 0))] += 1;
    }
    for (int count : seen) {
        // Expects 10000 within 1000, where the standard deviation is only about 91. Swapping each
        // place with any of the three would give 4/27 or 5/27 of the rounds, about 8889 or 11111,
        // and fail.
        EXPECT_NEAR(count, rounds / 6, rounds / 60);
    }
}

TEST(ShuffleUtility, BoundedDrawsStayBelowTheBound) {
    engine::RandomSource random(3);
    // A bound of 1 leaves only 0. The later ones lie just below and just above 2^32 and at the top
    // of 64 bits, where narrower arithmetic would go wrong.
    for (std::uint64_t bound : {1ull, 2ull, 3ull, 1000ull, 0xFFFFFFFFull, 0x100000001ull, ~0ull}) {
        for (int i = 0; i < 200; ++i) {
            EXPECT_LT(ShuffleUtility::Below(random, bound), bound);
        }
    }
}

TEST(ShuffleUtility, ThreadSafeShuffleRunsOnEightThreadsAtOnce) {
    // Both result vectors have their full size before a thread starts, and each thread touches
    // only its own index, so no lock is needed. The index is captured by value because the loop
    // goes on changing it.
    std::vector<std::vector<int>> lists(8, std::vector<int>(20000));
    std::vector<std::thread> threads;
    std::vector<engine::RandomSource*> generators(8);
    for (std::size_t t = 0; t < lists.size(); ++t) {
        std::iota(lists[t].begin(), lists[t].end(), 0);
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                ShuffleUtility::ThreadSafeShuffle(lists[t]);
            }
            generators[t] = &ThreadSafeRandom::ThisThreadsRandom();
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::sort(generators.begin(), generators.end());
    // After sorting, equal addresses would be neighbours, so unique returns the end only if all
    // eight differ.
    EXPECT_EQ(std::unique(generators.begin(), generators.end()), generators.end());
    for (auto& list : lists) {
        std::sort(list.begin(), list.end());
        // Starting at 0 and rising by one over 20000 items means every number is still there once.
        EXPECT_EQ(list.front(), 0);
        EXPECT_EQ(std::adjacent_find(list.begin(), list.end(), [](int a, int b) { return b != a + 1; }),
                  list.end());
    }
}

TEST(ThreadSafeRandom, SeedWrapsInThirtyTwoBits) {
    // The seed is the first argument times 31 plus the second, kept to 32 bits: 1000 * 31 + 2 =
    // 31002. In the next case 2^32 + 1 is cut to 1, giving 31 + 1 = 32.
    EXPECT_EQ(ThreadSafeRandom::SeedFor(1000, 2), 31002u);
    EXPECT_EQ(ThreadSafeRandom::SeedFor(0x100000000ull + 1, 1), 32u);
    EXPECT_EQ(ThreadSafeRandom::SeedFor(0xFFFFFFFFull, 0), 0xFFFFFFFFu * 31u);
}

} // namespace
