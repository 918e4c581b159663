// The vibration back end of machines without a vibrator: it only counts the requests.
#pragma once

#include "framework/haptics/IVibrationBase.h"

#include <array>

namespace Zor {

class VibrationDesktop : public IVibrationBase {
public:
    void Init() override {}
    void PlayVibration(VibrationService::FeedbackType type) override;

    int RequestCount() const { return m_requestCount; }
    // Requests of one kind; kinds outside the enumeration are counted only in the total.
    int RequestCount(VibrationService::FeedbackType type) const;

private:
    int m_requestCount = 0;
    std::array<int, 8> m_byType{};
};

} // namespace Zor
