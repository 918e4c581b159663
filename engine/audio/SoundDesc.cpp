/*
 * Turns a sound's JSON into a checked list of tones, and that list into 16-bit samples. ParseSound
 * goes through the Read helpers, which keep a field's default when its key is absent and reject a
 * value out of range. Synthesize relies on those ranges: AddTone divides by a tone's length and
 * start pitch, so neither may be zero. Tones are summed in one float buffer, and only the finished
 * mix is scaled to the wanted peak.
 */
#include "engine/audio/SoundDesc.h"

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Last milliseconds of every tone fade to silence, so no layer ends in a click.
constexpr float kToneFadeSeconds = 0.004f;

bool ReadNumber(const nlohmann::json& object, const char* key, float low, float high, float& out,
                std::string& problem) {
    // Indexing a const JSON object by a missing key is undefined, so this test has to come first.
    if (!object.contains(key)) {
        return true;
    }
    const nlohmann::json& value = object[key];
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        problem = std::string("\"") + key + "\" is not a number";
        return false;
    }
    const auto number = value.get<float>();
    if (number < low || number > high) {
        problem =
            std::string("\"") + key + "\" is outside " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = number;
    return true;
}

bool ReadWave(const nlohmann::json& tone, Wave& wave, std::string& problem) {
    if (!tone.contains("wave")) {
        return true;
    }
    const nlohmann::json& value = tone["wave"];
    // A value that is not a string ends in the error branch below instead of making get throw.
    const std::string name = value.is_string() ? value.get<std::string>() : std::string();
    if (name == "sine") {
        wave = Wave::Sine;
    } else if (name == "triangle") {
        wave = Wave::Triangle;
    } else if (name == "square") {
        wave = Wave::Square;
    } else if (name == "noise") {
        wave = Wave::Noise;
    } else {
        problem = "\"wave\" is none of sine, triangle, square, noise";
        return false;
    }
    return true;
}

// Fills the tone field by field, so a failure can leave it half read; ParseSound then throws it
// away.
bool ReadTone(const nlohmann::json& json, Tone& tone, std::string& problem) {
    if (!json.is_object()) {
        problem = "is not an object";
        return false;
    }
    // The chain stops at the first failure, which keeps that field's message in `problem`.
    if (!ReadWave(json, tone.wave, problem) ||
        !ReadNumber(json, "start", 0.0f, kMaxSoundSeconds, tone.start, problem) ||
        !ReadNumber(json, "length", 0.001f, kMaxSoundSeconds, tone.length, problem) ||
        !ReadNumber(json, "attack", 0.0f, kMaxSoundSeconds, tone.attack, problem) ||
        !ReadNumber(json, "decay", 0.0f, 10.0f, tone.decay, problem) ||
        !ReadNumber(json, "gain", 0.0f, 4.0f, tone.gain, problem) ||
        !ReadNumber(json, "highPass", 0.0f, kMaxSoundHz, tone.highPass, problem)) {
        return false;
    }
    if (json.contains("freq")) {
        const nlohmann::json& freq = json["freq"];
        // A single number becomes a glide between equal ends, so 440 reads as [440, 440] and the
        // pitch holds.
        nlohmann::json pair = freq.is_number() ? nlohmann::json::array({freq, freq}) : freq;
        if (!pair.is_array() || pair.size() != 2) {
            problem = "\"freq\" is neither a number nor [from, to]";
            return false;
        }
        const nlohmann::json glide = {{"from", pair[0]}, {"to", pair[1]}};
        if (!ReadNumber(glide, "from", 20.0f, kMaxSoundHz, tone.from, problem) ||
            !ReadNumber(glide, "to", 20.0f, kMaxSoundHz, tone.to, problem)) {
            problem = "\"freq\": " + problem;
            return false;
        }
    }
    // Start and length can each be in range and still end too late: 1.0 + 0.8 gives 1.8 s.
    // Defaults count too, so a start of 1.45 without a length is refused.
    if (tone.start + tone.length > kMaxSoundSeconds) {
        problem = "ends after " + std::to_string(kMaxSoundSeconds) + " s";
        return false;
    }
    return true;
}

// Phase is the position within one cycle, from 0 up to 1. The triangle goes from -1 at 0 through 0
// at 0.25 to 1 at 0.5 and back. Noise has no shape here, since AddTone generates it.
float Shape(Wave wave, float phase) {
    switch (wave) {
    case Wave::Sine:
        return math::Sinf(phase * 2.0f * math::kPi);
    case Wave::Triangle:
        return 1.0f - 4.0f * std::fabs(phase - 0.5f);
    case Wave::Square:
        return phase < 0.5f ? 0.8f : -0.8f;
    case Wave::Noise:
        break;
    }
    return 0.0f;
}

void AddTone(const Tone& tone, std::vector<float>& mix) {
    const auto rate = static_cast<float>(kSoundSampleRate);
    const auto first = static_cast<std::size_t>(tone.start * rate);
    const auto count = static_cast<std::size_t>(tone.length * rate);
    // The logarithm makes equal times give equal pitch ratios: from 400 to 100 Hz, the halfway
    // point is 200 Hz, not 250.
    const float glide = std::log(tone.to / tone.from);
    float phase = 0.0f;
    float low = 0.0f;
    float high = 0.0f;
    float lastLow = 0.0f;
    // A fixed seed: a sound is the same on every run and every machine.
    std::uint32_t noise = 0x9E3779B9u;
    // Start and length are rounded to samples separately from the buffer's size, so the second
    // test guards the end of the mix.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float along = t / tone.length;
        const float hz = tone.from * std::exp(glide * along);
        float level = tone.attack > 0.0f ? std::min(1.0f, t / tone.attack) : 1.0f;
        if (tone.decay > 0.0f && t > tone.attack) {
            // One `decay` after the attack ends, the level is down to about 0.37.
            level *= std::exp(-(t - tone.attack) / tone.decay);
        }
        // A tone shorter than the fade never reaches full level: at 2 ms long it starts with a
        // factor of 0.5.
        level *= std::min(1.0f, (tone.length - t) / kToneFadeSeconds);
        float sample = 0.0f;
        if (tone.wave == Wave::Noise) {
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits, which a float holds exactly, map to -1 up to just under 1.
            const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
            // One-pole low-pass: each sample moves `low` by the fraction k towards the noise. At
            // 440 Hz k is about 0.12, and a higher cutoff follows the noise more closely.
            const float k = 1.0f - std::exp(-2.0f * math::kPi * hz / rate);
            low += k * (white - low);
            sample = low;
            if (tone.highPass > 0.0f) {
                const float c = std::exp(-2.0f * math::kPi * tone.highPass / rate);
                // One-pole high-pass: only changes in `low` feed it, so a steady level dies away.
                high = c * (high + low - lastLow);
                lastLow = low;
                sample = high;
            }
        } else {
            sample = Shape(tone.wave, phase);
            // Phase is accumulated rather than computed from t, so the wave stays continuous while
            // hz glides.
            phase += hz / rate;
            phase -= std::floor(phase);
        }
        mix[first + i] += sample * level * tone.gain;
    }
}

} // namespace

// The parse call has exceptions turned off, so bad syntax comes back as a discarded value. `sound`
// is assigned only after every tone has passed and is untouched on failure.
bool ParseSound(std::string_view text, SoundDesc& sound, std::string& problem) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problem = "is not a JSON object";
        return false;
    }
    SoundDesc parsed;
    if (!ReadNumber(json, "peak", -60.0f, 0.0f, parsed.peakDb, problem)) {
        return false;
    }
    if (!json.contains("tones") || !json["tones"].is_array() || json["tones"].empty()) {
        problem = "\"tones\" is not a list of at least one tone";
        return false;
    }
    for (std::size_t i = 0; i < json["tones"].size(); ++i) {
        Tone tone;
        if (!ReadTone(json["tones"][i], tone, problem)) {
            problem = "tone " + std::to_string(i) + ": " + problem;
            return false;
        }
        parsed.tones.push_back(tone);
    }
    sound = std::move(parsed);
    return true;
}

std::vector<std::int16_t> Synthesize(const SoundDesc& sound) {
    float end = 0.0f;
    for (const Tone& tone : sound.tones) {
        end = std::max(end, tone.start + tone.length);
    }
    // The extra sample keeps the buffer from being empty, even without tones; a sound ending at
    // 0.5 s gets 11026 samples.
    std::vector<float> mix(static_cast<std::size_t>(end * static_cast<float>(kSoundSampleRate)) + 1, 0.0f);
    for (const Tone& tone : sound.tones) {
        AddTone(tone, mix);
    }
    float peak = 0.0f;
    for (const float sample : mix) {
        peak = std::max(peak, std::fabs(sample));
    }
    // With peakDb -12 the target is about 0.251, so a mix peaking at 2.0 is scaled by 0.126 and
    // its loudest sample becomes 8231. Gains therefore only balance tones against each other. A
    // silent mix takes scale 0, avoiding a division by zero.
    const float scale = peak > 0.0f ? std::pow(10.0f, sound.peakDb / 20.0f) / peak : 0.0f;
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        samples[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f));
    }
    return samples;
}

} // namespace engine
