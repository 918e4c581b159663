/*
 * Ignores sample data and logs requests, each stamped with the mute state at the time of the call.
 */
#include "engine/audio/SilentAudio.h"

namespace engine {

void SilentAudio::Load(const std::string&, const std::vector<std::int16_t>&, int) {}

void SilentAudio::Play(const std::string& name, float gain, float pitch) {
    if (m_requests.size() < kMaxRequests) {
        m_requests.push_back({name, gain, pitch, m_muted});
    }
}

} // namespace engine
