/*
 * Plays sounds by name, making each one when it is first needed and remembering the outcome, good
 * or bad, in m_sounds. Play asks Ready for the entry; Ready gets it from Find, which calls Make
 * for a new name, and then loads it into an audible back end. `ok` means the file was good,
 * `loaded` that the current back end has the samples. m_backend is set to a SilentAudio wherever
 * no other back end is given, so it can be called without a null check.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/SilentAudio.h"
#include "engine/audio/SoundDesc.h"
#include "engine/core/ContentSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {
// A sound's parameter set is a few lines.
constexpr std::uintmax_t kSoundFileCap = std::uintmax_t{64} << 10;
} // namespace

AudioSystem::AudioSystem(World& world) : m_world(world), m_backend(std::make_unique<SilentAudio>()) {
    m_backend->SetMuted(Muted());
}

void AudioSystem::Attach(std::unique_ptr<AudioBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<SilentAudio>();
    // The new back end has none of these sounds yet. `ok` and the samples stay, so those already
    // synthesized are only handed over again.
    for (auto& [name, entry] : m_sounds) {
        entry.loaded = false;
    }
    m_backend->SetMuted(Muted());
    if (!m_backend->Audible()) {
        return;
    }
    std::error_code error;
    const std::filesystem::path folder = m_world.Settings().contentDir / "sounds";
    std::vector<std::string> names;
    // With the error_code overload a missing folder gives an empty walk instead of an exception.
    for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
        if (file.path().extension() == ".json") {
            names.push_back(file.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of loads and logged errors the same
    // from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        Ready(name);
    }
}

AudioSystem::Entry& AudioSystem::Ready(const std::string& name) {
    Entry& entry = Find(name);
    if (entry.ok && m_backend->Audible() && !entry.loaded) {
        // Made before a device came: make it again with its samples.
        if (entry.samples.empty()) {
            Make(name, entry);
        }
        m_backend->Load(name, entry.samples, kSoundSampleRate);
        entry.loaded = true;
    }
    return entry;
}

AudioSystem::Entry& AudioSystem::Find(const std::string& name) {
    auto found = m_sounds.find(name);
    if (found == m_sounds.end()) {
        // The entry goes in before Make runs, so a bad file is remembered with `ok` false and is
        // neither read nor reported again. References to unordered_map elements survive later
        // insertions, so the returned one stays good.
        found = m_sounds.emplace(name, Entry{}).first;
        Make(name, found->second);
    }
    return found->second;
}

void AudioSystem::Make(const std::string& name, Entry& entry) {
    const std::filesystem::path file = m_world.Settings().contentDir / "sounds" / (name + ".json");
    std::string text;
    std::string problem;
    if (m_world.Content().Read(file, kSoundFileCap, text, problem) != FileText::Error::None) {
        Log::Error("[Audio] - " + file.string() + ": " + problem);
        return;
    }
    SoundDesc sound;
    if (!ParseSound(text, sound, problem)) {
        Log::Error("[Audio] - " + file.string() + ": " + problem);
        return;
    }
    entry.ok = true;
    // Only a device needs the samples; a silent run checks the file and no more.
    if (m_backend->Audible()) {
        entry.samples = Synthesize(sound);
    }
}

void AudioSystem::Play(std::string_view name, float gain, float pitch) {
    const std::string key(name);
    if (Ready(key).ok) {
        // A silent back end is called too, though nothing was loaded into it, because it records
        // the requests.
        m_backend->Play(key, gain, pitch);
    }
}

void AudioSystem::PlayCurrent(std::string_view name, float gain, float pitch) {
    if (World* world = World::TryCurrent()) {
        world->GetSystem<AudioSystem>().Play(name, gain, pitch);
    }
}

bool AudioSystem::Muted() const {
    return m_world.GetStore().GetInt(kMutedKey, 0) != 0;
}

void AudioSystem::SetMuted(bool muted) {
    // The store holds the lasting value, which Attach reads back to set up the next back end; the
    // call below changes only the current one.
    m_world.GetStore().SetInt(kMutedKey, muted ? 1 : 0);
    m_backend->SetMuted(muted);
}

} // namespace engine
