// The interface every vibration back end offers to the vibration service.
#pragma once

#include "framework/haptics/VibrationService.h"

namespace Zor {

class IVibrationBase {
public:
    virtual ~IVibrationBase() = default;
    virtual void Init() = 0;
    virtual void PlayVibration(VibrationService::FeedbackType type) = 0;
};

} // namespace Zor
