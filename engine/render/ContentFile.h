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

} // namespace engine
