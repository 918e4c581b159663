// Small helpers shared by the tests: source paths, temporary folders and files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace topple::test {

std::filesystem::path SourceDir();
std::filesystem::path ContentDir();
std::filesystem::path AppPath();

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Writes `text` to a file below the folder, creating folders on the way; returns its path.
    std::filesystem::path Write(const std::string& relative, std::string_view text) const;

private:
    std::filesystem::path m_path;
};

} // namespace topple::test
