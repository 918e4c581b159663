/*
 * Keeps a map of named 32-bit integers in memory and mirrors it to a JSON file. Construction first
 * checks whether the folder can take the file and then loads what is there; lookups read only the
 * map, and a change to it goes on to Save, which rewrites the whole file. The check has to come
 * before the load, because the load uses its verdict, m_inMemoryOnly, to avoid reporting the same
 * trouble twice. An empty path turns off all file work, while an unusable folder still lets the
 * load run but makes Save return false.
 */
#include "engine/core/Store.h"

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {
namespace {

// One write may take fewer bytes than asked: if 60 of 100 go out, the next turn starts at offset
// 60 with 40 left. On failure errno is left for the caller to report.
bool WriteAll(int fd, const std::string& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            // A signal that came before any byte was written; nothing is lost, so the same range
            // is tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

Store::Store(std::filesystem::path file) : m_file(std::move(file)) {
    if (!m_file.empty()) {
        CheckFolder();
    }
    Read();
}

Store& Store::Current() {
    return World::Current().GetStore();
}

std::filesystem::path Store::DefaultFile(const std::filesystem::path& dataDir) {
    if (!dataDir.empty()) {
        return dataDir / "store.json";
    }
    // A relative value does not count, so it falls through to HOME just like an unset one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "topple" / "store.json";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "topple" / "store.json";
    }
    // Relative, so the place depends on the working directory of the process.
    return std::filesystem::path("topple-data") / "store.json";
}

void Store::Read() {
    m_values.clear();
    if (m_file.empty()) {
        return;
    }
    const FileText file = ReadFileText(m_file, kStoreFileCap);
    // A folder that cannot hold the file has been reported already.
    if (file.error == FileText::Error::NotFound || (!file.Ok() && m_inMemoryOnly)) {
        return;
    }
    if (!file.Ok()) {
        Log::Error("[Store] - " + m_file.string() + ": " + file.problem + "; starting from an empty store.");
        return;
    }
    // A file created but never written holds nothing yet.
    if (file.text.empty()) {
        return;
    }
    switch (Decode(file.text, m_values)) {
    case Decoded::Whole:
        break;
    case Decoded::Damaged:
        // Decode has left the map empty, so the next successful Save replaces the damaged contents
        // for good.
        Log::Error("[Store] - " + m_file.string() + " is damaged; starting from an empty store.");
        break;
    case Decoded::SomeLeftOut:
        // The good values stay in the map. The others disappear from the file with the next Save,
        // which writes only the map.
        Log::Error("[Store] - " + m_file.string() +
                   " holds values that are not 32-bit integers; they are left out.");
        break;
    }
}

Store::Decoded Store::Decode(std::string_view text, Values& values) {
    values.clear();
    // The parser would stop at a NUL byte and take whatever came before as the whole file.
    if (text.find('\0') != std::string_view::npos) {
        return Decoded::Damaged;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, tested next
    // together with a top level that is not an object.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return Decoded::Damaged;
    }
    // One bad entry does not spoil the rest: {"a": 5, "b": 3000000000, "c": 1.5} gives a = 5 and
    // SomeLeftOut.
    Decoded result = Decoded::Whole;
    for (const auto& [key, value] : document.items()) {
        // Read as signed, a number above the signed 64-bit range would come back negative.
        const bool inRange =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                : value.is_number_integer() &&
                      value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (inRange) {
            values[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
        } else {
            result = Decoded::SomeLeftOut;
        }
    }
    return result;
}

std::string Store::Encode(const Values& values) {
    // Made an object explicitly: a default value would be dumped as null for an empty map, and
    // Decode takes that as damaged.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        document[key] = value;
    }
    return document.dump(1) + "\n";
}

void Store::CheckFolder() {
    const std::filesystem::path folder = m_file.has_parent_path() ? m_file.parent_path() : ".";
    std::string problem;
    struct stat info {};
    if (::stat(m_file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        problem = m_file.string() + " is a directory";
    } else {
        // The folder is created on the first write: look at the nearest part of it that exists.
        std::filesystem::path existing = folder;
        // If only /home/u/.local exists of /home/u/.local/share/topple, two turns fail and the
        // third tests .local. Nothing is created here.
        for (;;) {
            if (::stat(existing.c_str(), &info) == 0) {
                // Making an entry in a directory takes both write and search permission, hence the
                // two access flags together.
                if (!S_ISDIR(info.st_mode)) {
                    problem = existing.string() + " is not a directory";
                } else if (::access(existing.c_str(), W_OK | X_OK) != 0) {
                    problem = existing.string() + ": " + std::strerror(errno);
                }
                break;
            }
            // Kept at once, since the path operations that follow may change errno.
            const int error = errno;
            std::filesystem::path parent = existing.parent_path();
            // A relative path such as topple-data runs out of parents, so the search goes on in
            // the working directory.
            if (parent.empty()) {
                parent = ".";
            }
            // ENOTDIR lets the walk go on as well: some part higher up is a plain file, and the
            // walk will reach it and name it. The root and "." are their own parents here, which
            // ends the loop.
            if ((error != ENOENT && error != ENOTDIR) || parent == existing) {
                problem = existing.string() + ": " + std::strerror(error);
                break;
            }
            existing = parent;
        }
    }
    if (!problem.empty()) {
        m_inMemoryOnly = true;
        Log::Warning("[Store] - Progress cannot be saved in " + folder.string() + " (" + problem +
                     "); it is kept in memory for this run.");
    }
}

bool Store::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void Store::SetInt(std::string_view key, std::int32_t value) {
    // Saves even when the value is unchanged, so setting a key every frame costs a full write and
    // flush each time.
    m_values.insert_or_assign(std::string(key), value);
    Save();
}

void Store::DeleteKey(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) {
        m_values.erase(it);
        Save();
    }
}

void Store::DeleteAll() {
    m_values.clear();
    Save();
}

// A false result means the disk did not take the values; the map keeps them either way. SetInt and
// the delete methods drop this result.
bool Store::Save() {
    if (m_file.empty()) {
        return true;
    }
    if (m_inMemoryOnly) {
        return false;
    }
    const std::string text = Encode(m_values);

    std::error_code error;
    const std::filesystem::path folder = m_file.has_parent_path() ? m_file.parent_path() : ".";
    // A failure is not reported here; a folder that is still missing makes the open below fail,
    // and that logs the reason.
    std::filesystem::create_directories(folder, error);
    // Placed beside the target, because rename replaces a file atomically only within one file
    // system.
    const std::filesystem::path temporary = m_file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("[Store] - " + m_file.string() + " cannot be written: " + std::strerror(errno));
        return false;
    }
    // The data has to reach the disk before the rename, or a power loss could leave the real name
    // on a partial file.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close may overwrite errno, so the cause of a failed write or flush is kept; a failed rename
    // is reported from its own errno.
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), m_file.c_str()) != 0) {
        Log::Error("[Store] - " + m_file.string() +
                   " cannot be written: " + std::strerror(written ? errno : savedErrno));
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is flushed.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#if defined(__EMSCRIPTEN__)
    // In a browser the files live in memory; the page keeps its folder in the browser's storage.
    // clang-format off
    EM_ASM({
        if (Module['toppleStorage']) {
            // Runs asynchronously from memory to storage: Save returns true before it ends, and a
            // failure shows only in the console.
            FS.syncfs(false, function(error) {
                if (error) {
                    console.error('[Store] - the progress could not be kept in the browser: ' + error);
                }
            });
        }
    });
    // clang-format on
#endif
    return true;
}

} // namespace engine
