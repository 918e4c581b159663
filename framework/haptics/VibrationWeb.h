// The vibration back end of the browser, over its vibration API (where the browser has one).
#pragma once

#if defined(__EMSCRIPTEN__)

#include "framework/haptics/IVibrationBase.h"

namespace Zor {

// Each kind is a short pulse or pattern; None plays nothing.
class VibrationWeb : public IVibrationBase {
public:
    void Init() override {}
    void PlayVibration(VibrationService::FeedbackType type) override;
};

} // namespace Zor

#endif
