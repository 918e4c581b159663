// Records what another input back end delivers, frame by frame, and writes it as a replay file when
// closed, so a played session can be run again headless.
#pragma once

#include "engine/input/InputBackend.h"
#include "engine/input/Replay.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Recorder final : public InputBackend {
public:
    // `live` may be empty: the recording then holds the frames and no events.
    Recorder(std::unique_ptr<InputBackend> live, std::filesystem::path path);
    // Closes the recording if Close has not.
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void Poll(std::vector<InputEvent>& events) override;
    ScreenInfo Screen() const override;

    // Writes the file (through a temporary one, so a crash never leaves half a file); false, with a
    // log error, when it cannot. Later calls do nothing and return the first outcome.
    bool Close();

    const Replay& Recording() const { return m_recording; }
    // The replay file of what has been recorded so far, lasting the frames polled until now.
    std::string SoFar() const;
    // What the recorded session starts from, written with it.
    void SetStart(ReplayStart start) { m_recording.SetStart(std::move(start)); }

private:
    std::unique_ptr<InputBackend> m_live;
    std::filesystem::path m_path;
    Replay m_recording;
    int m_frames = 0;
    bool m_closed = false;
    bool m_written = false;
};

} // namespace engine
