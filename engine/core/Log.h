// The engine log: info, warning, error and error-with-exception lines, with a swappable sink.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // The line carries the exception's message after the text, as "text: what".
    static void Exception(std::string_view text, const std::exception& error);

    // Replaces the sink and returns the one it replaced; an empty sink restores standard error.
    static Sink SetSink(Sink sink);
};

// Collects every line written while it lives, then gives the previous sink back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<LogLine> m_lines;
    Log::Sink m_previous;
};

} // namespace engine
