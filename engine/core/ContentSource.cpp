/*
 * Serves whole content files through one interface, either from disk or from a map of texts keyed
 * by native path. Misses and oversized texts in memory are reported in the same words as on disk.
 * The map compares paths as spelled, so "a/./b" does not find "a/b".
 */
#include "engine/core/ContentSource.h"

namespace engine {
namespace {

class Disk final : public ContentSource {
public:
    FileText::Error Read(const std::filesystem::path& file, std::uintmax_t cap, std::string& text,
                         std::string& problem) const override {
        return ReadFileText(file, cap, text, problem);
    }
    bool Has(const std::filesystem::path& file) const override {
        std::error_code error;
        // The error_code overload makes a failed lookup come back as false instead of throwing.
        return std::filesystem::is_regular_file(file, error);
    }
};

} // namespace

const ContentSource& DiskContent() {
    static const Disk disk;
    return disk;
}

void MemoryContent::Set(const std::filesystem::path& file, std::string text) {
    m_files.insert_or_assign(file.native(), std::move(text));
}

void MemoryContent::Remove(const std::filesystem::path& file) {
    m_files.erase(file.native());
}

FileText::Error MemoryContent::Read(const std::filesystem::path& file, std::uintmax_t cap, std::string& text,
                                    std::string& problem) const {
    text.clear();
    const auto it = m_files.find(file.native());
    if (it == m_files.end()) {
        problem = "not found";
        return FileText::Error::NotFound;
    }
    // A text of exactly `cap` bytes still passes, as it does on disk.
    if (it->second.size() > cap) {
        problem = TooLargeProblem(cap);
        return FileText::Error::TooLarge;
    }
    text.assign(it->second);
    problem.clear();
    return FileText::Error::None;
}

bool MemoryContent::Has(const std::filesystem::path& file) const {
    return m_files.contains(file.native());
}

} // namespace engine
