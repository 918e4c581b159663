#include "engine/core/Store.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace {

bool WriteAll(int fd, const std::string& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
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
    Read();
}

Store& Store::Current() {
    return World::Current().GetStore();
}

std::filesystem::path Store::DefaultFile(const std::filesystem::path& dataDir) {
    if (!dataDir.empty()) {
        return dataDir / "store.json";
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "topple" / "store.json";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "topple" / "store.json";
    }
    return std::filesystem::path("topple-data") / "store.json";
}

void Store::Read() {
    m_values.clear();
    if (m_file.empty()) {
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(m_file, error)) {
        return;
    }
    std::ifstream in(m_file, std::ios::binary);
    std::stringstream buffer;
    if (!in || !(buffer << in.rdbuf())) {
        if (std::filesystem::file_size(m_file, error) == 0 && !error) {
            return;
        }
        Log::Error("[Store] - " + m_file.string() + " cannot be read; starting from an empty store.");
        return;
    }
    const nlohmann::json document = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Log::Error("[Store] - " + m_file.string() + " is damaged; starting from an empty store.");
        return;
    }
    bool damaged = false;
    for (const auto& [key, value] : document.items()) {
        // Read as signed, a number above the signed 64-bit range would come back negative.
        const bool inRange =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                : value.is_number_integer() &&
                      value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (inRange) {
            m_values[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
        } else {
            damaged = true;
        }
    }
    if (damaged) {
        Log::Error("[Store] - " + m_file.string() +
                   " holds values that are not 32-bit integers; they are left out.");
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

bool Store::Save() {
    if (m_file.empty()) {
        return true;
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        document[key] = value;
    }
    const std::string text = document.dump(1) + "\n";

    std::error_code error;
    const std::filesystem::path folder = m_file.has_parent_path() ? m_file.parent_path() : ".";
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path temporary = m_file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("[Store] - " + temporary.string() + " cannot be written: " + std::strerror(errno));
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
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
    return true;
}

} // namespace engine
