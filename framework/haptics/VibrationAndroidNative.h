// The Android vibration back end: one standard device vibration for every kind of feedback.
#pragma once

#if defined(__ANDROID__)

#include "framework/haptics/IVibrationBase.h"

namespace Zor {

class VibrationAndroidNative : public IVibrationBase {
public:
    void Init() override {}
    // The kind is ignored, None included.
    void PlayVibration(VibrationService::FeedbackType type) override;
};

} // namespace Zor

#endif
