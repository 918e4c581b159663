/*
 * Tallies requests in place of vibrating: a grand total, and one slot per kind for the per-kind
 * query.
 */
#include "framework/haptics/VibrationDesktop.h"

namespace Zor {

namespace {
// Guards the index into the 8 slots of m_byType: 0 to 7 pass, None included.
bool Known(VibrationService::FeedbackType type) {
    const auto number = static_cast<int>(type);
    return number >= 0 && number <= static_cast<int>(VibrationService::FeedbackType::None);
}
} // namespace

void VibrationDesktop::PlayVibration(VibrationService::FeedbackType type) {
    ++m_requestCount;
    if (Known(type)) {
        ++m_byType[static_cast<std::size_t>(type)];
    }
}

int VibrationDesktop::RequestCount(VibrationService::FeedbackType type) const {
    return Known(type) ? m_byType[static_cast<std::size_t>(type)] : 0;
}

} // namespace Zor
