// Reading small JSON description files from outside (meshes, materials): a regular file under a
// size cap, parsed without exceptions escaping.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

inline constexpr std::uintmax_t kMaxDescriptionBytes = 1u << 20;

// The parsed document, or nothing with the reason (naming the file) in `error`.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error,
                                           std::uintmax_t maxBytes = kMaxDescriptionBytes);

// Rewrites a reason that starts with `file` to start with its path from `contentDir` instead
// ("meshes/Cone.json: not found"), for messages about content named by content paths.
void NameFromContentFolder(std::string& error, const std::filesystem::path& file,
                           const std::filesystem::path& contentDir);

} // namespace engine
