/*
 * Writes one log line and does nothing else, so it has no order to keep.
 */
#include "engine/platform/PublisherSdk.h"

#include "engine/core/Log.h"

namespace engine {

void PublisherSdk::Initialize() {
    Log::Info("[PublisherSdk] - Set up (no SDK in this build; ads and analytics are off).");
}

} // namespace engine
