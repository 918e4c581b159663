/*
 * Picks a vibration back end when the component is created, initialises it and forwards requests
 * to it. A process-wide custom factory, if set, takes precedence over the choice made by platform
 * at compile time.
 */
#include "framework/haptics/VibrationService.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "framework/haptics/IVibrationBase.h"
#include "framework/haptics/VibrationAndroidNative.h"
#include "framework/haptics/VibrationDesktop.h"
#include "framework/haptics/VibrationIOSNative.h"
#include "framework/haptics/VibrationWeb.h"

#include <exception>
#include <utility>

namespace Zor {

ENGINE_REGISTER_COMPONENT(VibrationService, "VibrationService");

namespace {
// A function-local static is built on first use, so a factory can be set even during static
// initialisation.
VibrationService::Factory& CustomFactory() {
    static VibrationService::Factory factory;
    return factory;
}
} // namespace

// Defined here because destroying the unique_ptr needs the full IVibrationBase, which the header
// only forward-declares.
VibrationService::VibrationService() = default;
VibrationService::~VibrationService() = default;

void VibrationService::OnCreate() {
    try {
        // A custom factory that returns null leaves the service silent; the platform back end is
        // not tried instead. If creation throws, m_vibration likewise stays null.
        m_vibration = CustomFactory() ? CustomFactory()() : CreatePlatformBackend();
        if (m_vibration) {
            m_vibration->Init();
        }
    } catch (const std::exception& error) {
        engine::Log::Exception("[VibrationService] - Setting up the vibration back end failed", error);
    }
}

void VibrationService::PlayVibration(FeedbackType type) {
    if (m_vibration) {
        m_vibration->PlayVibration(type);
    }
}

void VibrationService::SetBackendFactory(Factory factory) {
    CustomFactory() = std::move(factory);
}

std::unique_ptr<IVibrationBase> VibrationService::CreatePlatformBackend() {
#if defined(__ANDROID__)
    return std::make_unique<VibrationAndroidNative>();
#elif TOPPLE_IOS
    return std::make_unique<VibrationIOSNative>();
#elif defined(__EMSCRIPTEN__)
    return std::make_unique<VibrationWeb>();
#else
    return std::make_unique<VibrationDesktop>();
#endif
}

} // namespace Zor
