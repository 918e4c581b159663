/*
 * Passes each request to the engine's handheld vibration, which takes no kind or strength.
 */
#include "framework/haptics/VibrationAndroidNative.h"

#if defined(__ANDROID__)

#include "engine/platform/Handheld.h"

namespace Zor {

void VibrationAndroidNative::PlayVibration(VibrationService::FeedbackType) {
    engine::Handheld::Vibrate();
}

} // namespace Zor

#endif
