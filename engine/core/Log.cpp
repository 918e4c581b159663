/*
 * Routes log lines to one process-wide sink, or to standard error when none is set. The public
 * calls end in a single writer, which copies the sink under the same mutex that guards a swap. A
 * capture object installs itself as the sink when built and puts the earlier one back when
 * destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

void Write(LogLevel level, std::string_view text) {
    Log::Sink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    // The copy is called after the lock is released, so a sink may itself log or swap the sink
    // without deadlocking.
    if (sink) {
        sink(level, text);
        return;
    }
    // Indexed by the level's numeric value, so the order must follow LogLevel; Exception, value 3,
    // also prints as error.
    static constexpr const char* kPrefix[] = {"info", "warning", "error", "error"};
    std::fprintf(stderr, "%s: %.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()),
                 text.data());
}

} // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Exception(std::string_view text, const std::exception& error) {
    std::string line(text);
    line += ": ";
    line += error.what();
    Write(LogLevel::Exception, line);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    m_previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        m_lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(m_previous));
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& line : m_lines) {
        if (line.level == level) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

// The whole text must be equal; a matching part is not enough.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : m_lines) {
        if (line.level == level && line.text == text) {
            return true;
        }
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int count = 0;
    for (const auto& line : m_lines) {
        count += line.level == level ? 1 : 0;
    }
    return count;
}

} // namespace engine
