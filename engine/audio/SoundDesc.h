// A sound effect as a short parameter set: tones and noise bursts with glides and envelopes,
// read from a content file and turned into samples by Synthesize.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Wave : std::int32_t { Sine, Triangle, Square, Noise };

// One layer of a sound. Its pitch (or, for noise, the low-pass cutoff) glides exponentially from
// `from` to `to` over its length; its level rises linearly over `attack` seconds, then falls by
// e every `decay` seconds (0: holds), and fades out over the last few milliseconds.
struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f;
    float length = 0.1f;
    float from = 440.0f;
    float to = 440.0f;
    float attack = 0.002f;
    float decay = 0.0f;
    float gain = 1.0f;
    // Noise only: a high-pass corner under the low-pass one, for rustles; 0 for none.
    float highPass = 0.0f;
};

struct SoundDesc {
    std::vector<Tone> tones;
    // The loudest sample of the finished sound, in dB below full scale.
    float peakDb = -12.0f;
};

inline constexpr int kSoundSampleRate = 22050;
// Nothing the game plays lasts longer, and nothing is pitched above this.
inline constexpr float kMaxSoundSeconds = 1.5f;
inline constexpr float kMaxSoundHz = 6000.0f;

// Reads a sound's JSON text; on a mistake returns false with `problem` naming the field.
bool ParseSound(std::string_view text, SoundDesc& sound, std::string& problem);
// Mono 16-bit samples at kSoundSampleRate, scaled so the peak sits at peakDb.
std::vector<std::int16_t> Synthesize(const SoundDesc& sound);

} // namespace engine
