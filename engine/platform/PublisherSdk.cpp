#include "engine/platform/PublisherSdk.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
bool g_initialized = false;
} // namespace

void PublisherSdk::Initialize() {
    g_initialized = true;
    Log::Info("[PublisherSdk] - Set up (no SDK in this build; ads and analytics are off).");
}

bool PublisherSdk::Initialized() {
    return g_initialized;
}

} // namespace engine
