// Reads a whole file that came from outside the program, refusing what is not a regular file or too large.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// How much the game reads of each kind of file at most.
inline constexpr std::uintmax_t kContentFileCap = std::uintmax_t{16} << 20;
inline constexpr std::uintmax_t kStoreFileCap = std::uintmax_t{1} << 20;
inline constexpr std::uintmax_t kReplayFileCap = std::uintmax_t{64} << 20;

struct FileText {
    enum class Error { None, NotFound, NotRegular, TooLarge, Unreadable };

    std::string text;
    Error error = Error::None;
    // What is wrong with the path, worded to follow "PATH: " ("not found", "is a directory, not a
    // file", "is larger than the 1 MiB allowed", "cannot be read: permission denied"); empty on success.
    std::string problem;

    bool Ok() const { return error == Error::None; }
};

// Opens without blocking, so a named pipe never waits for a writer, and reads at most `cap` bytes,
// so a link to an endless device or a file that grows while read cannot exhaust memory.
FileText ReadFileText(const std::filesystem::path& path, std::uintmax_t cap);
// The same into `text`, which keeps its capacity from one call to the next for a reader of many
// files; `text` is left empty and `problem` says what is wrong when the result is not None.
FileText::Error ReadFileText(const std::filesystem::path& path, std::uintmax_t cap, std::string& text,
                             std::string& problem);
// The problem of a file larger than `cap`: "is larger than the 1 MiB allowed".
std::string TooLargeProblem(std::uintmax_t cap);

} // namespace engine
