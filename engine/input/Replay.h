// Scripted input: a timeline of pointer and key events by frame, loaded from or saved to a replay
// file, that plays back one frame per poll. Headless runs and tests drive the game with it.
//
// A replay file is JSON:
//   {"screen": {"width": 1080, "height": 1920, "dpi": 0},
//    "length": 240,
//    "frames": [{"frame": 0, "events": [["down", 540, 300]]},
//               {"frame": 12, "events": [["move", 560, 320], ["up", 560, 320], ["key", "Space"]]},
//               {"frame": 13, "events": [["keyup", "Space"]]}]}
// Frames count polls from the one after the replay is attached (0 is the first), ascending; events
// are "down", "move" and "up" with x and y in pixels (bottom-left origin, y up), and "key" and
// "keyup" with a key name. "screen" (default: the headless screen) and "length" (frames the
// session ran; at least up to the last event) are optional.
#pragma once

#include "engine/core/FileText.h"
#include "engine/input/InputBackend.h"
#include "engine/input/ReplayStart.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ReplayLimits {
    std::uintmax_t fileBytes = kReplayFileCap;
    // A longer replay is cut to this many frames (an hour at the headless step).
    int frames = 60 * 60 * 60;
};

class Replay final : public InputBackend {
public:
    struct LoadResult {
        std::unique_ptr<Replay> replay;
        std::string error;   // what is wrong with the file, when `replay` is empty
        std::string warning; // set when the replay was cut to `ReplayLimits::frames`
    };
    static LoadResult Load(const std::filesystem::path& path, const ReplayLimits& limits = {});
    // `source` names the text in messages.
    static LoadResult Parse(std::string_view text, const std::string& source = "replay",
                            const ReplayLimits& limits = {});
    std::string ToJson() const;

    // Schedules an event for a frame (polls counted from 0).
    void Add(int frame, const InputEvent& event);
    // Schedules an event for the next poll.
    void Queue(const InputEvent& event) { Add(m_next, event); }
    void SetScreen(const ScreenInfo& screen) { m_screen = screen; }
    const ReplayStart& Start() const { return m_start; }
    void SetStart(ReplayStart start) { m_start = std::move(start); }
    // Makes the replay last at least `frames` frames.
    void SetLength(int frames);

    // Frames from the first to the end of the session, or to the last event if that is later.
    int Length() const;
    // Polls so far.
    int FramesPlayed() const { return m_next; }
    const std::map<int, std::vector<InputEvent>>& Frames() const { return m_frames; }

    void Poll(std::vector<InputEvent>& events) override;
    ScreenInfo Screen() const override { return m_screen; }

private:
    std::map<int, std::vector<InputEvent>> m_frames;
    ScreenInfo m_screen = kHeadlessScreen;
    ReplayStart m_start;
    int m_length = 0;
    int m_next = 0;
};

} // namespace engine
