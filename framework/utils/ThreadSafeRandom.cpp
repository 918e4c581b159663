/*
 * Builds a generator for a thread when it first asks, so the atomic counter is the only state
 * threads share.
 */
#include "framework/utils/ThreadSafeRandom.h"

#include <atomic>
#include <chrono>
#include <optional>

namespace Zor::Utils {

namespace {
std::atomic<std::uint32_t> g_threadNumbers{0};
thread_local std::optional<engine::RandomSource> Local;
} // namespace

engine::RandomSource& ThreadSafeRandom::ThisThreadsRandom() {
    if (!Local) {
        const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        // fetch_add returns the old value, hence the + 1. Relaxed order is enough, since only the
        // number's uniqueness matters.
        const std::uint32_t number = g_threadNumbers.fetch_add(1, std::memory_order_relaxed) + 1;
        Local.emplace(SeedFor(static_cast<std::uint64_t>(sinceStart.count()), number));
    }
    return *Local;
}

} // namespace Zor::Utils
