// Where scene and template files are read from: the content folder on disk, or a table in memory.
#pragma once

#include "engine/core/FileText.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class ContentSource {
public:
    virtual ~ContentSource() = default;

    // As ReadFileText: the whole text of `file` into `text`, or the error with `problem` worded
    // to follow "PATH: " and `text` left empty.
    virtual FileText::Error Read(const std::filesystem::path& file, std::uintmax_t cap, std::string& text,
                                 std::string& problem) const = 0;
    // True when Read would find `file`.
    virtual bool Has(const std::filesystem::path& file) const = 0;
};

// The files on disk; what a world reads unless its settings name another source.
const ContentSource& DiskContent();

// Files held as texts, under the paths the world asks for (its content folder, then
// "scenes/NAME.json" or "resources/PATH.json"), for a reader that must not touch the disk.
class MemoryContent final : public ContentSource {
public:
    void Set(const std::filesystem::path& file, std::string text);
    void Remove(const std::filesystem::path& file);

    FileText::Error Read(const std::filesystem::path& file, std::uintmax_t cap, std::string& text,
                         std::string& problem) const override;
    bool Has(const std::filesystem::path& file) const override;

private:
    std::map<std::string, std::string, std::less<>> m_files;
};

} // namespace engine
