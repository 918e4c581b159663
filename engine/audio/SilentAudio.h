// The back end without a device: plays nothing and keeps the list of what was asked for.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct SoundRequest {
    std::string name;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool muted = false;
};

// The list keeps the first kMaxRequests requests, so an endless run holds bounded memory.
class SilentAudio final : public AudioBackend {
public:
    static constexpr std::size_t kMaxRequests = 4096;

    // Holds its whole list from the start, so a request never allocates during a frame.
    SilentAudio() { m_requests.reserve(kMaxRequests); }

    void Load(const std::string& name, const std::vector<std::int16_t>& samples, int rate) override;
    void Play(const std::string& name, float gain, float pitch) override;
    void SetMuted(bool muted) override { m_muted = muted; }
    bool Audible() const override { return false; }

    const std::vector<SoundRequest>& Requests() const { return m_requests; }
    void ClearRequests() { m_requests.clear(); }

private:
    std::vector<SoundRequest> m_requests;
    bool m_muted = false;
};

} // namespace engine
