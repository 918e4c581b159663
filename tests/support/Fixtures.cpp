/*
 * Takes the source and app paths from macros set at build time, and keeps each temporary folder
 * from its creation to its removal.
 */
#include "tests/support/Fixtures.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace topple::test {

std::filesystem::path SourceDir() {
    return TOPPLE_SOURCE_DIR;
}
std::filesystem::path ContentDir() {
    return SourceDir() / "content";
}
std::filesystem::path AppPath() {
    return TOPPLE_APP;
}

TempFolder::TempFolder() {
    // The process id and the counter keep folders apart between and within test programs;
    // leftovers under a reused id are cleared first.
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("topple-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    // Given an error code, remove_all does not throw on a file system error in the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

std::filesystem::path TempFolder::Write(const std::string& relative, std::string_view text) const {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
}

} // namespace topple::test
