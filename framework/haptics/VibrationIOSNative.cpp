/*
 * Drives the plug-in's feedback generators by id. Init creates those the settings call for and
 * records them in m_instantiated, requests go through Trigger, which maps a kind to its generator,
 * and the destructor releases what was recorded.
 */
#include "framework/haptics/VibrationIOSNative.h"

#if TOPPLE_IOS

#include "engine/core/Log.h"

// The app's native plug-in.
extern "C" {
void _instantiateFeedbackGenerator(int id);
void _prepareFeedbackGenerator(int id);
void _triggerFeedbackGenerator(int id, bool advanced);
void _releaseFeedbackGenerator(int id);
}

namespace Zor {

namespace {
constexpr int kNotificationGenerator = 4;
}

VibrationIOSNative::~VibrationIOSNative() {
    for (int id = 0; id <= kNotificationGenerator; ++id) {
        // Only generators that Init recorded are released.
        if (m_instantiated[id]) {
            ReleaseFeedbackGenerator(id);
        }
    }
}

void VibrationIOSNative::Init() {
    for (int id = 0; id <= kNotificationGenerator; ++id) {
        // Id 4 passes when at least one notification flag is set. The m_instantiated test lets a
        // repeated Init add newly enabled generators without creating the earlier ones twice.
        if (FeedbackIdSet(id) && !m_instantiated[id]) {
            InstantiateFeedbackGenerator(id);
            PrepareFeedbackGenerator(id);
            m_instantiated[id] = true;
        }
    }
}

void VibrationIOSNative::PlayVibration(VibrationService::FeedbackType type) {
    Trigger(type);
}

void VibrationIOSNative::Trigger(VibrationService::FeedbackType feedbackType) {
    const int number = static_cast<int>(feedbackType);
    // None (7) and switched-off kinds end here, with an error logged.
    if (!FeedbackIdSet(number)) {
        engine::Log::Error("You cannot trigger a feedback generator without instantiating it first");
        return;
    }
    // Kinds 0 to 3 are their own generator id; Success 4, Warning 5 and Failure 6 all become 4.
    const int id = number < kNotificationGenerator ? number : kNotificationGenerator;
    TriggerFeedbackGenerator(id, true);
}

void VibrationIOSNative::InstantiateFeedbackGenerator(int id) {
    _instantiateFeedbackGenerator(id);
}

void VibrationIOSNative::PrepareFeedbackGenerator(int id) {
    _prepareFeedbackGenerator(id);
}

void VibrationIOSNative::TriggerFeedbackGenerator(int id, bool advanced) {
    _triggerFeedbackGenerator(id, advanced);
}

void VibrationIOSNative::ReleaseFeedbackGenerator(int id) {
    _releaseFeedbackGenerator(id);
}

} // namespace Zor

#endif
