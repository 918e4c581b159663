/*
 * Checks recorded input sessions: reading them from JSON, playing them into a world, writing them
 * back and recording new ones. Parse and Load return a result whose replay is empty on failure,
 * with the reason in its error text; a shortened replay comes with a warning instead. A replay
 * attached to the input system feeds each step the events stored for that frame. The Recorder
 * wraps another source, passes its events on and saves them as a replay on Close, so a recorded
 * session can be loaded and compared with the events that went in.
 */
#include "engine/input/Replay.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Recorder.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using engine::InputEvent;
using engine::Key;
using engine::Replay;

// Frames without an entry have no events, and the length of 10 runs past the last event at frame
// 6, so the two can be told apart.
const char* kReplay = R"({
  "screen": {"width": 720, "height": 1280, "dpi": 320},
  "length": 10,
  "frames": [
    {"frame": 0, "events": [["down", 360.5, 200]]},
    {"frame": 3, "events": [["move", 380, 210], ["key", "Space"]]},
    {"frame": 6, "events": [["up", 390, 215], ["keyup", "Space"]]}
  ]})";

TEST(Replay, DrivesTheInputFrameByFrame) {
    auto loaded = Replay::Parse(kReplay);
    ASSERT_TRUE(loaded.replay) << loaded.error;
    EXPECT_EQ(loaded.replay->Length(), 10);
    engine::World world;
    auto& input = world.GetSystem<engine::InputSystem>();
    // The replay moves into the input system, so `loaded.replay` is empty from here on.
    input.Attach(std::move(loaded.replay));
    // The screen recorded in the file applies as soon as the replay is attached, before the first
    // step.
    EXPECT_EQ(input.Screen(), (engine::ScreenInfo{720, 1280, 320}));
    std::vector<std::string> seen;
    for (int frame = 0; frame < 8; ++frame) {
        world.Step(1.0f / 60);
        // Down is asked first because on frame 0 the pointer is both down and held. Held comes
        // last, for the frames between the two edges.
        std::string state = input.PointerDown()   ? "down"
                            : input.PointerUp()   ? "up"
                            : input.PointerHeld() ? "held"
                                                  : "-";
        // The key is held from frame 3 to 6, but only the frame of its press adds "+space", so the
        // mark appears once.
        if (input.KeyDown(Key::Space)) {
            state += "+space";
        }
        seen.push_back(state);
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"down", "held", "held", "held+space", "held", "held", "up", "-"}));
    // The position outlives the release: it stays where the last event put it.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(390, 215));
}

TEST(Replay, WritesWhatItReads) {
    auto loaded = Replay::Parse(kReplay);
    ASSERT_TRUE(loaded.replay) << loaded.error;
    // Compares the parsed contents rather than the text, so the layout of the written JSON is free
    // to change.
    auto again = Replay::Parse(loaded.replay->ToJson());
    ASSERT_TRUE(again.replay) << again.error;
    EXPECT_EQ(again.replay->Frames(), loaded.replay->Frames());
    EXPECT_EQ(again.replay->Screen(), loaded.replay->Screen());
    EXPECT_EQ(again.replay->Length(), 10);
    // 360.5 checks that positions keep their fractions; it has an exact float value, so a plain
    // comparison works.
    EXPECT_EQ(again.replay->Frames().at(0).front().position, glm::vec2(360.5f, 200));
}

TEST(Replay, KeepsWhatTheSessionStartedFrom) {
    // A start section is enough without any input: the list of frames may be empty, but it has to
    // be there.
    auto loaded = Replay::Parse(R"({"start": {"scene": "Boot", "mode": "runner", "seed": 7,
                                              "store": {"LEVEL_DATA_KEY": 3}}, "frames": []})");
    ASSERT_TRUE(loaded.replay) << loaded.error;
    const engine::ReplayStart& start = loaded.replay->Start();
    EXPECT_EQ(start.scene, "Boot");
    EXPECT_EQ(start.mode, "runner");
    EXPECT_EQ(start.seed, 7u);
    EXPECT_EQ(start.store.at("LEVEL_DATA_KEY"), 3);
    auto again = Replay::Parse(loaded.replay->ToJson());
    ASSERT_TRUE(again.replay) << again.error;
    EXPECT_EQ(again.replay->Start(), start);
    // A replay with no start section must not gain one when it is written.
    EXPECT_EQ(Replay().ToJson().find("start"), std::string::npos) << "written only when there is one";
}

TEST(Replay, ABadFileIsRefusedWithAClearError) {
    using namespace std::string_view_literals;
    struct Case {
        // A view with its own length, because one case holds NUL bytes that a plain C string would
        // cut off.
        std::string_view text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"frames\": [",
         "game.json: not valid JSON at line 1, column 13: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"{\"frames\": [],\n \"length\": 1e400}",
         "game.json: not valid JSON at line 2, column 16: number overflow parsing '1e400'"},
        {"{\"frames\": []}\n\0\0"sv, "game.json: not valid JSON at line 2, column 1: a NUL byte"},
        {"[]", "game.json: expected an object with a \"frames\" list"},
        {R"({"frames": [], "speed": 2})",
         "game.json: unknown entry \"speed\" (screen, length, start or frames)"},
        {R"({"frames": [{"frame": -1, "events": []}]})",
         "game.json: frames[0]: \"frame\" is a whole number from 0 up"},
        {R"({"frames": [{"frame": 1.5, "events": []}]})",
         "game.json: frames[0]: \"frame\" is a whole number from 0 up"},
        {R"({"frames": [{"frame": 4, "events": []}, {"frame": 4, "events": []}]})",
         "game.json: frames[1]: frame 4 does not come after frame 4"},
        {R"({"frames": [{"frame": 0}]})", "game.json: frames[0]: expected {\"frame\": N, \"events\": [...]}"},
        {R"({"frames": [{"frame": 0, "events": [["jump"]]}]})",
         "game.json: frames[0].events[0]: unknown event \"jump\" (down, move, up, key or keyup)"},
        {R"({"frames": [{"frame": 0, "events": [["down", 1]]}]})",
         "game.json: frames[0].events[0]: \"down\" takes x and y in pixels"},
        {R"({"frames": [{"frame": 0, "events": [["down", 1e300, 2]]}]})",
         "game.json: frames[0].events[0]: \"down\" takes x and y in pixels"},
        {R"({"frames": [{"frame": 0, "events": [["key", "Hyper"]]}]})",
         "game.json: frames[0].events[0]: unknown key \"Hyper\""},
        {R"({"screen": {"width": 0, "height": 5}, "frames": []})",
         "game.json: \"screen\": width is a whole number above 0"},
        {R"({"start": {"seed": -1}, "frames": []})",
         "game.json: \"start\": seed is a whole number from 0 up"},
        {R"({"start": {"store": {"LEVEL": 3000000000}}, "frames": []})",
         "game.json: \"start\": store \"LEVEL\" is a 32-bit whole number"},
        {R"({"start": {"level": 2}, "frames": []})",
         "game.json: \"start\" has no \"level\" (scene, mode, seed or store)"},
        {R"({"length": 3, "frames": [{"frame": 5, "events": []}]})",
         "game.json: \"length\" 3 ends before frame 5"},
    };
    for (const Case& c : cases) {
        // The second argument is only the name put in front of messages; no file is opened.
        const auto loaded = Replay::Parse(c.text, "game.json");
        EXPECT_FALSE(loaded.replay) << c.text;
        EXPECT_EQ(loaded.error, c.error);
    }
    topple::test::TempFolder folder;
    // Load adds the failures of the file itself, reported with its full path: missing, a folder,
    // or too large.
    const auto missing = Replay::Load(folder.Path() / "replay.json");
    EXPECT_FALSE(missing.replay);
    EXPECT_EQ(missing.error, (folder.Path() / "replay.json").string() + ": not found");
    EXPECT_EQ(Replay::Load(folder.Path()).error, folder.Path().string() + ": is a directory, not a file");
    folder.Write("big.json", R"({"frames": []})");
    // The text is valid and 14 bytes long, so the limit of 10 is the only reason it fails.
    EXPECT_EQ(Replay::Load(folder.Path() / "big.json", {.fileBytes = 10}).error,
              (folder.Path() / "big.json").string() + ": is larger than the 10 bytes allowed");
}

TEST(Replay, ALongerReplayIsCutToTheFrameCap) {
    const char* text = R"({"length": 2147483647, "frames": [
        {"frame": 0, "events": [["down", 1, 2]]}, {"frame": 99, "events": [["up", 1, 2]]},
        {"frame": 100, "events": [["down", 3, 4]]}]})";
    // A cap of 100 keeps frames 0 to 99, so the event at 99 stays and the one at 100 is dropped.
    // That leaves two frame entries and a warning, not an error.
    const auto cut = Replay::Parse(text, "long.json", {.frames = 100});
    ASSERT_TRUE(cut.replay) << cut.error;
    EXPECT_EQ(cut.replay->Length(), 100);
    EXPECT_EQ(cut.replay->Frames().size(), 2u);
    EXPECT_EQ(cut.warning, "long.json: the replay lasts 2147483647 frames; only the first 100 are played");
    // A cap equal to the length cuts nothing, so there is no warning.
    const auto whole = Replay::Parse(text, "long.json", {.frames = 2147483647});
    EXPECT_EQ(whole.replay->Length(), 2147483647);
    EXPECT_EQ(whole.warning, "");
    // With no limits given, the default cap applies to the same text.
    EXPECT_EQ(Replay::Parse(text).replay->Length(), engine::ReplayLimits().frames);
}

TEST(Recorder, RecordsLiveInputAsAReplayOfTheSameSession) {
    topple::test::TempFolder folder;
    const auto path = folder.Path() / "session.json";
    auto live = std::make_unique<Replay>();
    live->SetScreen({640, 960, 0});
    live->Add(1, InputEvent::PointerDown({100, 100}));
    live->Add(2, InputEvent::PointerMove({120, 90}));
    live->Add(2, InputEvent::KeyDown(Key::LeftArrow));
    live->Add(4, InputEvent::PointerUp({130, 80}));
    // Copied now because the replay is moved into the recorder below and cannot be asked
    // afterwards.
    const auto expected = live->Frames();
    {
        engine::World world;
        auto& recorder = world.GetSystem<engine::InputSystem>().Attach(
            std::make_unique<engine::Recorder>(std::move(live), path));
        // Seven steps play frames 0 to 6. The last event is at frame 4, so a recorded length of 7
        // shows that the quiet frames at the end count too.
        world.Run(7);
        // Closing by hand inside the block gives the test the result of the write, before the file
        // is loaded again.
        ASSERT_TRUE(recorder.Close());
    }
    const auto played = Replay::Load(path);
    ASSERT_TRUE(played.replay) << played.error;
    EXPECT_EQ(played.replay->Frames(), expected);
    EXPECT_EQ(played.replay->Screen(), (engine::ScreenInfo{640, 960, 0}));
    EXPECT_EQ(played.replay->Length(), 7);
    // No ".tmp" file may be left beside the finished session.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST(Recorder, AFileThatCannotBeWrittenIsReported) {
    engine::LogCapture log;
    // The recorder also works without a source to wrap: polling it then simply has no events to
    // pass on.
    engine::Recorder recorder(nullptr, "/nonexistent/folder/session.json");
    std::vector<InputEvent> events;
    recorder.Poll(events);
    EXPECT_FALSE(recorder.Close());
    // The second Close fails as well but logs nothing new, so the count below stays at 1.
    EXPECT_FALSE(recorder.Close());
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    // Only the start of the message is compared; the reason after the colon is left open.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error)
                  .front()
                  .rfind("[Recorder] - Could not write \"/nonexistent/folder/session.json\": ", 0),
              0u);
}

} // namespace
