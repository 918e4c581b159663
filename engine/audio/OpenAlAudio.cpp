/*
 * Plays named mono sounds through OpenAL, on the default device or on a loopback device that mixes
 * into memory. Open and OpenLoopback each obtain a device and pass it to Start, which adds a
 * context and a fixed set of voices. Load keeps one buffer for each name, and Play puts a buffer
 * on a voice, so several voices can sound the same buffer at once. Teardown runs the other way:
 * voices let go of their buffers, the buffers are deleted, then the context and the device go.
 */
#include "engine/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#if !defined(__EMSCRIPTEN__)
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// OpenAL Soft and ALSA print their own lines when they find no device; the caller says it in one.
ALCdevice* OpenDefaultDeviceQuietly() {
#if defined(__EMSCRIPTEN__)
    return alcOpenDevice(nullptr);
#else
    // Works on the file descriptor because the libraries write to stderr themselves. The
    // redirection covers the whole process, so anything other threads write to stderr while the
    // device opens is lost too.
    const int saved = dup(STDERR_FILENO);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Both descriptors are needed: without the saved copy stderr could not be restored afterwards.
    // If either failed, the device opens with its messages showing.
    if (saved >= 0 && quiet >= 0) {
        dup2(quiet, STDERR_FILENO);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && quiet >= 0) {
        dup2(saved, STDERR_FILENO);
    }
    for (const int fd : {saved, quiet}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    return device;
#endif
}

} // namespace

struct OpenAlAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Loopback devices only: mixes into memory.
    void (*render)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;

    ~Device() {
        // The order is fixed by OpenAL: a context should not be current when it is destroyed, and
        // alcCloseDevice fails while the device still has a context.
        if (context != nullptr) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
    }
};

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(std::string& problem) {
    auto device = std::make_unique<Device>();
    device->device = OpenDefaultDeviceQuietly();
    if (device->device == nullptr) {
        problem = "there is no sound device";
        return nullptr;
    }
    return Start(std::move(device), nullptr, problem);
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::OpenLoopback(int rate, std::string& problem) {
#if defined(__EMSCRIPTEN__)
    (void)rate;
    problem = "this OpenAL has no loopback device";
    return nullptr;
#else
    // Loopback is an extension, so its functions are looked up at run time; a null pointer means
    // this OpenAL does not offer it.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || render == nullptr) {
        problem = "this OpenAL has no loopback device";
        return nullptr;
    }
    auto device = std::make_unique<Device>();
    device->device = open(nullptr);
    device->render = render;
    if (device->device == nullptr) {
        problem = "the loopback device did not open";
        return nullptr;
    }
    // Pairs of name and value, ended by 0. Stereo floats are what Render counts on when it sizes
    // its output.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              rate,
                              0};
    return Start(std::move(device), attributes, problem);
#endif
}

// Owns `device` from here on, so an early return also closes it. Null `attributes` leaves the
// format to OpenAL.
std::unique_ptr<OpenAlAudio> OpenAlAudio::Start(std::unique_ptr<Device> device, const int* attributes,
                                                std::string& problem) {
    device->context = alcCreateContext(device->device, attributes);
    // The al* calls act on the current context, so this must succeed before any voice or buffer is
    // made.
    if (device->context == nullptr || alcMakeContextCurrent(device->context) == ALC_FALSE) {
        problem = "the sound device gave no context";
        return nullptr;
    }
    auto audio = std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(device)));
    alGenSources(static_cast<ALsizei>(kVoices), audio->m_voices.data());
    if (alGetError() != AL_NO_ERROR) {
        problem = "the sound device gave no voices";
        // The return destroys `audio`; zeroed voices tell its destructor that there are none to
        // stop or delete.
        audio->m_voices.fill(0);
        return nullptr;
    }
    return audio;
}

// Only a loopback device has `render`; with any other, or without frames, `stereo` is left as it
// was. A frame is one left and one right sample, so 480 frames fill 960 floats.
bool OpenAlAudio::Render(std::vector<float>& stereo, int frames) {
    if (m_device->render == nullptr || frames <= 0) {
        return false;
    }
    stereo.resize(static_cast<std::size_t>(frames) * 2);
    m_device->render(m_device->device, stereo.data(), frames);
    return true;
}

OpenAlAudio::OpenAlAudio(std::unique_ptr<Device> device) : m_device(std::move(device)) {}

OpenAlAudio::~OpenAlAudio() {
    for (const ALuint voice : m_voices) {
        if (voice != 0) {
            alSourceStop(voice);
            // OpenAL refuses to delete a buffer that is still attached to a source, so each voice
            // lets go of its buffer first.
            alSourcei(voice, AL_BUFFER, 0);
        }
    }
    // The voices are made all together or not at all, so the first one answers for the rest.
    // m_device is destroyed after this body, which keeps the context alive for these calls.
    if (m_voices.front() != 0) {
        alDeleteSources(static_cast<ALsizei>(kVoices), m_voices.data());
    }
    for (const auto& [name, buffer] : m_buffers) {
        alDeleteBuffers(1, &buffer);
    }
}

void OpenAlAudio::Load(const std::string& name, const std::vector<std::int16_t>& samples, int rate) {
    // Nothing to load, so a sound already stored under this name stays.
    if (samples.empty()) {
        return;
    }
    ALuint buffer = 0;
    if (auto found = m_buffers.find(name); found != m_buffers.end()) {
        buffer = found->second;
        // A buffer cannot be refilled while a voice holds it.
        for (const ALuint voice : m_voices) {
            ALint held = 0;
            alGetSourcei(voice, AL_BUFFER, &held);
            if (static_cast<ALuint>(held) == buffer) {
                alSourceStop(voice);
                alSourcei(voice, AL_BUFFER, 0);
            }
        }
    } else {
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            return;
        }
        // Recorded only once the buffer exists; after a failure the name stays unknown and Play
        // passes over it.
        m_buffers.emplace(name, buffer);
    }
    // The size is in bytes, so 1000 samples count as 2000. OpenAL copies the data, and `samples`
    // need not outlive the call.
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), rate);
}

void OpenAlAudio::Play(const std::string& name, float gain, float pitch) {
    const auto found = m_buffers.find(name);
    if (found == m_buffers.end()) {
        return;
    }
    ALuint chosen = 0;
    for (const ALuint voice : m_voices) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        // A voice that has never played, has finished or is paused counts as free.
        if (state != AL_PLAYING) {
            chosen = voice;
            break;
        }
    }
    // With every voice busy one is cut off. m_nextVoice moves on only here and wraps at kVoices,
    // so cuts take turns instead of hitting the same voice each time.
    if (chosen == 0) {
        chosen = m_voices[m_nextVoice];
        m_nextVoice = (m_nextVoice + 1) % kVoices;
        // The buffer of a playing source cannot be changed, so the stop comes first.
        alSourceStop(chosen);
    }
    alSourcei(chosen, AL_BUFFER, static_cast<ALint>(found->second));
    // Gain and pitch stay with a voice between sounds, so both are set on every play.
    alSourcef(chosen, AL_GAIN, gain);
    alSourcef(chosen, AL_PITCH, pitch);
    alSourcePlay(chosen);
}

void OpenAlAudio::SetMuted(bool muted) {
    // Muting turns down the listener, not the voices: sounds run on unheard with their own gains,
    // and one still playing is heard from its middle when the mute ends.
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

} // namespace engine
