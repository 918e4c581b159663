// Where the sound effects go: a sound device, or nowhere (headless, or no device).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Takes a sound's samples (mono, 16-bit, at `rate`) under its name; a name loaded again is replaced.
    virtual void Load(const std::string& name, const std::vector<std::int16_t>& samples, int rate) = 0;
    // Starts a loaded sound; a name never loaded plays nothing.
    virtual void Play(const std::string& name, float gain, float pitch) = 0;
    virtual void SetMuted(bool muted) = 0;
    // True when sounds are heard: a device is open.
    virtual bool Audible() const = 0;
};

} // namespace engine
