/*
 * Checks sound from its text description to mixed output: parsing and synthesizing the shipped
 * files, refusing wrong descriptions, recording play requests and mixing through OpenAL. The tests
 * with a world use its AudioSystem, whose back end is a SilentAudio until another one is attached,
 * and they read the requests that it kept. The OpenAL test attaches a loopback device and pulls
 * the mix out block by block.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/audio/SoundDesc.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using engine::SoundDesc;

// Level of the loudest sample relative to full scale: a peak of 8231 gives 20 * log10(8231 /
// 32767), about -12 dB. Silence or an empty list gives minus infinity, which fails any comparison
// with a finite level.
float PeakDb(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t sample : samples) {
        // Taken as an int, because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return 20.0f * std::log10(static_cast<float>(peak) / 32767.0f);
}

// Every shipped sound reads, is short, and peaks where its file says: effects near -12 dBFS,
// the steps far below them.
TEST(SoundTest, EveryShippedSoundIsShortAndPeaksWhereItsFileSays) {
    int count = 0;
    for (const auto& file : std::filesystem::directory_iterator(topple::test::ContentDir() / "sounds")) {
        SCOPED_TRACE(file.path().filename().string());
        const engine::FileText text = engine::ReadFileText(file.path(), engine::kContentFileCap);
        SoundDesc sound;
        std::string problem;
        // Parsing fills either the sound or the problem text; a file that does not parse ends the
        // whole test, since there is nothing to synthesize.
        ASSERT_TRUE(engine::ParseSound(text.text, sound, problem)) << problem;
        const std::vector<std::int16_t> samples = engine::Synthesize(sound);
        // The extra sample leaves room for rounding when seconds are turned into a sample count.
        EXPECT_LE(samples.size(),
                  static_cast<std::size_t>(engine::kMaxSoundSeconds * engine::kSoundSampleRate) + 1);
        EXPECT_NEAR(PeakDb(samples), sound.peakDb, 0.1f);
        EXPECT_LE(sound.peakDb, -12.0f) << "nothing louder than the effects' level";
        if (file.path().stem() == "Footstep") {
            // 12 dB below the limit for the other sounds, which is about a quarter of their
            // amplitude.
            EXPECT_LE(sound.peakDb, -24.0f);
        }
        ++count;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(count, 8);
}

TEST(SoundTest, AWrongParameterSetNamesWhatIsWrong) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // An empty tone {} is valid and takes defaults, so the cases that use one fail for another
    // reason. Tones are counted from 0: in the pair, tone 1 is the one that ends too late, at 1.0
    // + 0.8 = 1.8 s.
    for (const Case& c : {
             Case{"[1]", "is not a JSON object"},
             Case{R"({"tones": []})", "\"tones\" is not a list of at least one tone"},
             Case{R"({"tones": [{"wave": "saw"}]})",
                  "tone 0: \"wave\" is none of sine, triangle, square, noise"},
             Case{R"({"tones": [{"freq": [440, 9000]}]})", "tone 0: \"freq\": \"to\" is outside"},
             Case{R"({"tones": [{"length": 0}]})", "tone 0: \"length\" is outside"},
             Case{R"({"tones": [{}, {"start": 1.0, "length": 0.8}]})", "tone 1: ends after"},
             Case{R"({"peak": 3, "tones": [{}]})", "\"peak\" is outside"},
             Case{R"({"tones": [{"gain": "loud"}]})", "tone 0: \"gain\" is not a number"},
         }) {
        SCOPED_TRACE(c.text);
        SoundDesc sound;
        std::string problem;
        EXPECT_FALSE(engine::ParseSound(c.text, sound, problem));
        // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
        // rest of the message free.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
}

// Headless, the silent back end keeps each request with the mute setting it met; the setting
// lives in the store, so the next world (the next run) starts with it.
TEST(SoundTest, RequestsAreRecordedAndTheMuteSettingOutlivesTheWorld) {
    topple::test::TempFolder folder;
    const engine::WorldSettings settings{.contentDir = topple::test::ContentDir(),
                                         .storeFile = folder.Path() / "store"};
    {
        // Confined to this block so that it is destroyed before the second world opens the same
        // store file.
        engine::World world(settings);
        engine::AudioSystem& audio = world.GetSystem<engine::AudioSystem>();
        EXPECT_FALSE(audio.Muted());
        audio.Play("Tap");
        audio.SetMuted(true);
        // A static call that names no world, yet the request arrives at this world's back end; its
        // third argument is the pitch.
        engine::AudioSystem::PlayCurrent("PageThud", 1.0f, 0.85f);
        // The cast to a reference throws if the back end is not the silent one, so a wrong back
        // end fails the test here.
        const auto& requests = dynamic_cast<engine::SilentAudio&>(audio.Backend()).Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].name, "Tap");
        EXPECT_FALSE(requests[0].muted);
        EXPECT_EQ(requests[1].name, "PageThud");
        EXPECT_FLOAT_EQ(requests[1].pitch, 0.85f);
        // A request made while muted is still recorded, marked as muted.
        EXPECT_TRUE(requests[1].muted);
    }
    engine::World again(settings);
    EXPECT_TRUE(again.GetSystem<engine::AudioSystem>().Muted());
}

TEST(SoundTest, AMissingSoundIsReportedOnceAndPlaysNothing) {
    engine::World world(engine::WorldSettings{.contentDir = topple::test::ContentDir()});
    engine::AudioSystem& audio = world.GetSystem<engine::AudioSystem>();
    engine::LogCapture log;
    audio.Play("NoSuchSound");
    audio.Play("NoSuchSound");
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[Audio] - ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("NoSuchSound.json: not found"), std::string::npos) << errors[0];
    // The request is dropped before it reaches the back end, so the silent one has nothing on
    // record.
    EXPECT_TRUE(dynamic_cast<engine::SilentAudio&>(audio.Backend()).Requests().empty());
}

// The OpenAL path end to end, on a device that mixes into memory: a played sound comes out, and
// muting silences it.
TEST(SoundTest, OpenAlMixesWhatIsPlayedAndMutingSilencesIt) {
    std::string problem;
    std::unique_ptr<engine::OpenAlAudio> device = engine::OpenAlAudio::OpenLoopback(44100, problem);
    if (!device) {
        // A machine that cannot open a loopback device skips the test with the reason instead of
        // failing it.
        GTEST_SKIP() << problem;
    }
    engine::World world(engine::WorldSettings{.contentDir = topple::test::ContentDir()});
    engine::AudioSystem& audio = world.GetSystem<engine::AudioSystem>();
    // Taken before the pointer is moved into the audio system, because device is null afterwards
    // and the test still has to call Render.
    engine::OpenAlAudio& mixer = *device;
    audio.Attach(std::move(device));
    // Renders eight blocks of 1024 and returns the largest magnitude. Rendering moves the mix
    // forward, so each call hears what comes after the last one.
    const auto loudest = [&mixer] {
        std::vector<float> stereo;
        float peak = 0.0f;
        for (int block = 0; block < 8; ++block) {
            mixer.Render(stereo, 1024);
            for (const float sample : stereo) {
                peak = std::max(peak, std::fabs(sample));
            }
        }
        return peak;
    };
    EXPECT_EQ(loudest(), 0.0f);
    audio.Play("Hit");
    EXPECT_GT(loudest(), 0.05f);
    audio.SetMuted(true);
    audio.Play("Hit");
    // One block is rendered and thrown away, since the sound may still be fading in it; exact
    // silence is expected only from the blocks that follow.
    std::vector<float> rampingDown;
    mixer.Render(rampingDown, 1024);
    EXPECT_EQ(loudest(), 0.0f);
}

} // namespace
