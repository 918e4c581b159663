#include "framework/haptics/VibrationWeb.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten/emscripten.h>

#include <array>

// The page's vibration call, where the device has one: a phone's browser does, a desktop's or
// Node's may lack it or the navigator itself.
// clang-format off
EM_JS(void, topple_vibrate_pattern, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") {
        return;
    }
    const steps = [];
    for (let i = 0; i < count; ++i) {
        steps.push(HEAP32[(pattern >> 2) + i]);
    }
    navigator.vibrate(steps);
});
// clang-format on

namespace Zor {

namespace {

template <std::size_t N>
void Vibrate(const std::array<int, N>& pattern) {
    topple_vibrate_pattern(pattern.data(), static_cast<int>(N));
}

} // namespace

void VibrationWeb::PlayVibration(VibrationService::FeedbackType type) {
    using Type = VibrationService::FeedbackType;
    switch (type) {
    case Type::SelectionChange:
        Vibrate(std::array<int, 1>{10});
        break;
    case Type::ImpactLight:
        Vibrate(std::array<int, 1>{15});
        break;
    case Type::ImpactMedium:
        Vibrate(std::array<int, 1>{25});
        break;
    case Type::ImpactHeavy:
        Vibrate(std::array<int, 1>{40});
        break;
    case Type::Success:
        Vibrate(std::array<int, 3>{20, 60, 20});
        break;
    case Type::Warning:
        Vibrate(std::array<int, 3>{40, 80, 40});
        break;
    case Type::Failure:
        Vibrate(std::array<int, 5>{50, 50, 50, 50, 50});
        break;
    case Type::None:
        break;
    }
}

} // namespace Zor

#endif
