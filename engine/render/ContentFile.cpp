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
    nlohmann::json json = nlohmann::json::parse(read.text, nullptr, false);
    if (json.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    return json;
}

} // namespace engine
