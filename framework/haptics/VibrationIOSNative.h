// The iOS vibration back end, over the app's native feedback-generator plug-in.
#pragma once

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#if defined(__APPLE__) && TARGET_OS_IOS
#define TOPPLE_IOS 1

#include "framework/haptics/IOSFeedbackTypeSettings.h"
#include "framework/haptics/IVibrationBase.h"

namespace Zor {

// Init instantiates and prepares the generator of every enabled kind; a request triggers its
// kind's generator (the three notifications share generator 4) and asks the plug-in to prepare it
// again at once, so that the next request plays without delay. The generators are released when
// the back end goes away.
class VibrationIOSNative : public IVibrationBase {
public:
    using iOSFeedbackTypeSettings = IOSFeedbackTypeSettings;

    VibrationIOSNative() = default;
    ~VibrationIOSNative() override;

    void Init() override;
    void PlayVibration(VibrationService::FeedbackType type) override;

    bool FeedbackIdSet(int id) const { return usedFeedbackTypes.FeedbackIdSet(id); }
    void Trigger(VibrationService::FeedbackType feedbackType);

    void InstantiateFeedbackGenerator(int id);
    void PrepareFeedbackGenerator(int id);
    void TriggerFeedbackGenerator(int id, bool advanced);
    void ReleaseFeedbackGenerator(int id);

    iOSFeedbackTypeSettings usedFeedbackTypes;

private:
    bool m_instantiated[5] = {};
};

} // namespace Zor

#else
#define TOPPLE_IOS 0
#endif
