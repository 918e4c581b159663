/*
 * Turns each kind into a browser vibration, with times in milliseconds. Impacts are single pulses
 * that lengthen with their strength, while notifications are patterns that alternate pulse and
 * pause.
 */
#include "framework/haptics/VibrationWeb.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten/html5.h>

#include <array>

namespace Zor {

void VibrationWeb::PlayVibration(VibrationService::FeedbackType type) {
    using Type = VibrationService::FeedbackType;
    switch (type) {
    case Type::SelectionChange:
        emscripten_vibrate(10);
        break;
    case Type::ImpactLight:
        emscripten_vibrate(15);
        break;
    case Type::ImpactMedium:
        emscripten_vibrate(25);
        break;
    case Type::ImpactHeavy:
        emscripten_vibrate(40);
        break;
    case Type::Success: {
        // Two 20 ms pulses around a 60 ms pause, 100 ms in total.
        std::array<int, 3> pattern{20, 60, 20};
        emscripten_vibrate_pattern(pattern.data(), static_cast<int>(pattern.size()));
        break;
    }
    case Type::Warning: {
        std::array<int, 3> pattern{40, 80, 40};
        emscripten_vibrate_pattern(pattern.data(), static_cast<int>(pattern.size()));
        break;
    }
    case Type::Failure: {
        // Three 50 ms pulses with two 50 ms pauses, 250 ms in total; the odd length makes the
        // pattern end on a pulse.
        std::array<int, 5> pattern{50, 50, 50, 50, 50};
        emscripten_vibrate_pattern(pattern.data(), static_cast<int>(pattern.size()));
        break;
    }
    // Listed without a default, so compilers that check enum switches can point out a kind added
    // later.
    case Type::None:
        break;
    }
}

} // namespace Zor

#endif
