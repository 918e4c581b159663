#include "engine/render/ContentFile.h"

#include <fstream>
#include <iterator>

namespace engine {

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error,
                                           std::uintmax_t maxBytes) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) {
        error = file.string() + ": not a file";
        return std::nullopt;
    }
    if (std::filesystem::file_size(file, code) > maxBytes || code) {
        error = file.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    return json;
}

} // namespace engine
