// A random generator for each thread, so that threads can draw numbers without sharing state.
#pragma once

#include "engine/core/Random.h"

#include <cstdint>

namespace Zor::Utils {

class ThreadSafeRandom {
public:
    // The calling thread's generator, created by the thread's first call with the seed
    // milliseconds since system start * 31 + the thread's number, in 32-bit wrapping arithmetic.
    // Threads are numbered from 1 in the order of their first call.
    static engine::RandomSource& ThisThreadsRandom();

    static std::uint32_t SeedFor(std::uint64_t millisecondsSinceStart, std::uint32_t threadNumber) {
        return static_cast<std::uint32_t>(millisecondsSinceStart) * 31u + threadNumber;
    }
};

} // namespace Zor::Utils
