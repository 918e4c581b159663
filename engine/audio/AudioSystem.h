// The world's sound effects: made from the parameter sets under content/sounds when first needed,
// played by name through the back end the host attached, muted by a setting kept in the store.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/System.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

// Until a host attaches a device, the back end is a SilentAudio, which records the requests. A
// sound file that is missing or wrong is reported once ("[Audio] ...") and that sound stays silent.
class AudioSystem final : public System {
public:
    // The store key of the mute setting: 1 muted, 0 or missing heard.
    static constexpr const char* kMutedKey = "SoundMuted";

    explicit AudioSystem(World& world);
    int Order() const override { return SystemOrder::Ui + 50; }

    // Takes over a back end and makes every sound under the content folder for it.
    void Attach(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *m_backend; }

    // Plays sounds/NAME.json; `pitch` 2 plays it an octave up and twice as fast.
    void Play(std::string_view name, float gain = 1.0f, float pitch = 1.0f);
    // The current world's Play; nothing without a world.
    static void PlayCurrent(std::string_view name, float gain = 1.0f, float pitch = 1.0f);

    bool Muted() const;
    void SetMuted(bool muted);

private:
    struct Entry {
        bool ok = false;
        // Handed to the current back end.
        bool loaded = false;
        std::vector<std::int16_t> samples;
    };
    Entry& Find(const std::string& name);
    // Found, and loaded into the back end when that is a device.
    Entry& Ready(const std::string& name);
    void Make(const std::string& name, Entry& entry);

    World& m_world;
    std::unique_ptr<AudioBackend> m_backend;
    std::unordered_map<std::string, Entry> m_sounds;
};

} // namespace engine
