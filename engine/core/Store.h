// The persistent integer store: named 32-bit integers kept in one file, each write flushed at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The file is replaced atomically on every write (temporary file, flush to disk, rename), so a
// kill at any moment leaves either the old or the new contents. A damaged or unreadable file is
// reported once and treated as empty. An empty path keeps the values in memory only, and so does a
// folder that cannot hold the file, which is reported once when the store opens.
class Store {
public:
    using Values = std::map<std::string, std::int32_t, std::less<>>;
    enum class Decoded { Whole, Damaged, SomeLeftOut };

    Store() = default;
    explicit Store(std::filesystem::path file);

    // $XDG_DATA_HOME/topple (or ~/.local/share/topple), or `dataDir` when it is given.
    static std::filesystem::path DefaultFile(const std::filesystem::path& dataDir = {});

    bool HasKey(std::string_view key) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file now; every change already does.
    bool Save();

    const std::filesystem::path& File() const { return m_file; }
    // True when the values cannot be saved in the file's folder and live in memory only.
    bool InMemoryOnly() const { return m_inMemoryOnly; }
    // The current world's store.
    static Store& Current();

    // Reads a store file's text into `values`: nothing from damaged text, else every 32-bit integer.
    static Decoded Decode(std::string_view text, Values& values);
    // The file's text for `values`.
    static std::string Encode(const Values& values);

private:
    void Read();
    void CheckFolder();

    std::filesystem::path m_file;
    Values m_values;
    bool m_inMemoryOnly = false;
};

} // namespace engine
