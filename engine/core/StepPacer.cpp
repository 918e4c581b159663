#include "engine/core/StepPacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

int StepPacer::Advance(double seconds) {
    // NaN and negative times (a clock stepped back) bring nothing.
    const double real = seconds > 0.0 ? std::min(seconds, kMaxFrameSeconds) : 0.0;
    const double total = m_carried + real;
    constexpr double step = kFixedStepSeconds;
    // A frame of exactly two steps counts as two, whatever the rounding of the sum.
    const int steps = static_cast<int>(std::floor(total / step + 1e-6));
    m_carried = std::max(0.0, total - steps * step);
    return steps;
}

} // namespace engine
