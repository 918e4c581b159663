// Which feedback kinds an app uses on iOS, and so which feedback generators it instantiates.
#pragma once

namespace Zor {

// Generator ids: 0 selection change, 1 light, 2 medium and 3 heavy impact, 4 notification.
struct IOSFeedbackTypeSettings {
    bool SelectionChange = true;
    bool ImpactLight = true;
    bool ImpactMedium = true;
    bool ImpactHeavy = true;
    bool NotificationSuccess = true;
    bool NotificationWarning = true;
    bool NotificationFailure = true;

    bool Notifications() const { return NotificationSuccess || NotificationWarning || NotificationFailure; }

    // By feedback number: 0 to 3 read their own flag, 4 to 6 the notification flags together;
    // every other number (None, negative, beyond) is not set.
    bool FeedbackIdSet(int id) const {
        switch (id) {
        case 0:
            return SelectionChange;
        case 1:
            return ImpactLight;
        case 2:
            return ImpactMedium;
        case 3:
            return ImpactHeavy;
        case 4:
        case 5:
        case 6:
            return Notifications();
        default:
            return false;
        }
    }
};

} // namespace Zor
