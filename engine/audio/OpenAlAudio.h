// Sound effects through OpenAL: OpenAL Soft on the desktop, emscripten's Web Audio in a browser.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A fixed set of voices: a new sound takes a voice that has finished, or, when all sixteen are
// busy, cuts them off in turn.
class OpenAlAudio final : public AudioBackend {
public:
    static constexpr std::size_t kVoices = 16;

    // The default device, or null with `problem` saying why (no device, no context).
    static std::unique_ptr<OpenAlAudio> Open(std::string& problem);
    // A device that mixes into memory, stereo floats at `rate`, only when Render asks: for
    // measuring and checking the mix where no sound card is. Null where OpenAL lacks it.
    static std::unique_ptr<OpenAlAudio> OpenLoopback(int rate, std::string& problem);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void Load(const std::string& name, const std::vector<std::int16_t>& samples, int rate) override;
    void Play(const std::string& name, float gain, float pitch) override;
    void SetMuted(bool muted) override;
    bool Audible() const override { return true; }

    // Mixes the next `frames` frames into `stereo` (left, right, left, ...); loopback devices only.
    bool Render(std::vector<float>& stereo, int frames);

private:
    struct Device;
    explicit OpenAlAudio(std::unique_ptr<Device> device);
    static std::unique_ptr<OpenAlAudio> Start(std::unique_ptr<Device> device, const int* attributes,
                                              std::string& problem);

    std::unique_ptr<Device> m_device;
    std::unordered_map<std::string, std::uint32_t> m_buffers;
    std::array<std::uint32_t, kVoices> m_voices{};
    std::size_t m_nextVoice = 0;
};

} // namespace engine
