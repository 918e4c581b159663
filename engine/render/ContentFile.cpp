/*
 * Turns a file into parsed JSON or a reason that names the file, and can shorten that name to a
 * content path.
 */
#include "engine/render/ContentFile.h"

#include "engine/core/FileText.h"

namespace engine {

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error,
                                           std::uintmax_t maxBytes) {
    const FileText read = ReadFileText(file, maxBytes);
    if (!read.Ok()) {
        error = file.string() + ": " + read.problem;
        return std::nullopt;
    }
    // The false turns exceptions off, so bad text comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(read.text, nullptr, false);
    if (json.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    return json;
}

void NameFromContentFolder(std::string& error, const std::filesystem::path& file,
                           const std::filesystem::path& contentDir) {
    const std::string full = file.string();
    const std::filesystem::path relative = file.lexically_relative(contentDir);
    // The empty test has to come before begin() is read. A leading ".." means the file lies
    // outside the folder, and the reason stays unchanged.
    if (error.rfind(full, 0) == 0 && !relative.empty() && *relative.begin() != "..") {
        error.replace(0, full.size(), relative.string());
    }
}

} // namespace engine
