/*
 * Sits between a live back end and its reader: Poll passes the live events through and files a
 * copy under the current frame number in a Replay. Close turns that Replay into text and moves it
 * into place by a rename, which the destructor also triggers.
 */
#include "engine/input/Recorder.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

Recorder::Recorder(std::unique_ptr<InputBackend> live, std::filesystem::path path)
    : m_live(std::move(live)), m_path(std::move(path)) {
    // The screen is read once, here, so a later resize does not reach the recording.
    m_recording.SetScreen(Screen());
}

Recorder::~Recorder() {
    Close();
}

ScreenInfo Recorder::Screen() const {
    return m_live ? m_live->Screen() : kHeadlessScreen;
}

void Recorder::Poll(std::vector<InputEvent>& events) {
    // The caller's list may already hold events; only those appended from here on are recorded.
    const std::size_t first = events.size();
    if (m_live) {
        m_live->Poll(events);
    }
    for (std::size_t i = first; i < events.size(); ++i) {
        m_recording.Add(m_frames, events[i]);
    }
    ++m_frames;
}

std::string Recorder::SoFar() const {
    Replay copy = m_recording;
    copy.SetLength(m_frames);
    return copy.ToJson();
}

bool Recorder::Close() {
    if (m_closed) {
        return m_written;
    }
    // Set before writing, so a failed attempt is not repeated by the destructor.
    m_closed = true;
    m_recording.SetLength(m_frames);
    const std::string text = m_recording.ToJson();
    std::filesystem::path temporary = m_path;
    temporary += ".tmp";
    auto fail = [this](const std::string& why) {
        Log::Error("[Recorder] - Could not write \"" + m_path.string() + "\": " + why);
        return false;
    };
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return fail(std::strerror(errno));
    }
    const bool written =
        std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    // Kept now because fclose may overwrite errno.
    const int error = errno;
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return fail(std::strerror(written ? errno : error));
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, m_path, renameError);
    if (renameError) {
        std::remove(temporary.c_str());
        return fail(renameError.message());
    }
    m_written = true;
    return true;
}

} // namespace engine
