// Plays short feedback vibrations of a named kind through the platform's vibration back end.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Zor {

class IVibrationBase;

// The back end is chosen by platform when the component is created: the device's standard
// vibration on Android, the feedback generators on iOS, the browser's vibration on the web, and
// elsewhere (desktop, headless) one that only counts the requests.
class VibrationService : public engine::Component {
public:
    enum class FeedbackType : std::int32_t {
        SelectionChange = 0,
        ImpactLight = 1,
        ImpactMedium = 2,
        ImpactHeavy = 3,
        Success = 4,
        Warning = 5,
        Failure = 6,
        None = 7,
    };
    using Factory = std::function<std::unique_ptr<IVibrationBase>()>;

    VibrationService();
    ~VibrationService() override;

    void OnCreate() override;
    // Does nothing until a back end exists.
    void PlayVibration(FeedbackType type);

    IVibrationBase* Vibration() const { return m_vibration.get(); }

    // The back end new services create; an empty factory gives the platform's own again.
    static void SetBackendFactory(Factory factory);
    static std::unique_ptr<IVibrationBase> CreatePlatformBackend();

private:
    std::unique_ptr<IVibrationBase> m_vibration;
};

} // namespace Zor
