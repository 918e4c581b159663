/*
 * Reads a whole regular file into a string under a byte cap, and turns a failure into an error
 * kind plus a phrase that can follow the path. The file is opened first and then examined through
 * its descriptor, so the checks and the reads concern the same file even if the path is replaced
 * meanwhile. The size from fstat only rejects early and sizes the buffer; the read loop applies
 * the cap again to the bytes that arrive.
 */
#include "engine/core/FileText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Uses a larger unit only when it divides evenly, so the size is never rounded: 1048576 gives "1
// MiB", but 1536 gives "1536 bytes".
std::string SizeText(std::uintmax_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string Reason(int error) {
    std::string text = std::strerror(error);
    if (!text.empty()) {
        // The cast to unsigned char matters: tolower is undefined for negative values other than
        // EOF.
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}

// The wording for something that exists but is not a regular file.
std::string KindProblem(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "is a directory, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "is a named pipe, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "is a device, not a file";
    }
    return "is not a regular file";
}

// Closes the descriptor on every return path; copying is deleted so that it is closed only once.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::string TooLargeProblem(std::uintmax_t cap) {
    return "is larger than the " + SizeText(cap) + " allowed";
}

FileText::Error ReadFileText(const std::filesystem::path& path, std::uintmax_t cap, std::string& text,
                             std::string& problem) {
    text.clear();
    auto fail = [&text, &problem](FileText::Error error, std::string what) {
        text.clear();
        problem = std::move(what);
        return error;
    };
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        // Saved before stat, which may overwrite errno.
        const int error = errno;
        struct stat info {};
        // Some things cannot be opened at all, such as a socket; stat still lets the message name
        // their kind.
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            return fail(FileText::Error::NotRegular, KindProblem(info.st_mode));
        }
        if (error == ENOENT) {
            return fail(FileText::Error::NotFound, "not found");
        }
        if (error == ENOTDIR) {
            return fail(FileText::Error::NotFound,
                        "not found: a part of the path is a file, not a directory");
        }
        return fail(FileText::Error::Unreadable, "cannot be read: " + Reason(error));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return fail(FileText::Error::Unreadable, "cannot be read: " + Reason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(FileText::Error::NotRegular, KindProblem(info.st_mode));
    }
    if (static_cast<std::uintmax_t>(info.st_size) > cap) {
        return fail(FileText::Error::TooLarge, TooLargeProblem(cap));
    }
    // One byte past the cap tells a file that grew while being read.
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        // A full buffer may mean more data, so it grows, but never beyond cap + 1. With a cap of
        // 10000 and a reported size of 0, it goes 1, 4098, 10001; filling the last means the file
        // is too large.
        if (filled == text.size()) {
            if (text.size() > cap) {
                return fail(FileText::Error::TooLarge, TooLargeProblem(cap));
            }
            text.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(cap + 1, filled * 2 + 4096)));
        }
        const ssize_t n = ::read(file.Get(), text.data() + filled, text.size() - filled);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(FileText::Error::Unreadable, "cannot be read: " + Reason(errno));
        }
        // Only a read of zero bytes ends the loop successfully, so short reads are simply
        // continued.
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    // Drops the unused tail, at least the spare byte.
    text.resize(filled);
    problem.clear();
    return FileText::Error::None;
}

FileText ReadFileText(const std::filesystem::path& path, std::uintmax_t cap) {
    FileText result;
    result.error = ReadFileText(path, cap, result.text, result.problem);
    return result;
}

} // namespace engine
