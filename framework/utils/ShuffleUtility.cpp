/*
 * Keeps the shuffle's shared generator in a function-local static, seeded once by the first call.
 */
#include "framework/utils/ShuffleUtility.h"

#include <chrono>

namespace Zor::Utils {

engine::RandomSource& ShuffleUtility::Rng() {
    static engine::RandomSource rng(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return rng;
}

} // namespace Zor::Utils
