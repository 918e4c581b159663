/*
 * Turns a JSON sprite list into an atlas held in memory and looks its sprites up by name. Load
 * checks the file's kind and size before reading its bytes and hands the text to Parse, which
 * checks and adds the entries in order. The first failure drops the partly built atlas and returns
 * nothing with the reason in `error`, so a caller gets a complete atlas or none.
 */
#include "engine/ui/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace engine::ui {
namespace {

// A list of `count` finite, non-negative numbers.
bool ReadSizes(const nlohmann::json& json, float* out, int count) {
    // The exact count is checked first, which keeps the indexing below within the array.
    if (!json.is_array() || json.size() != static_cast<std::size_t>(count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const auto& value = json[static_cast<std::size_t>(i)];
        if (!value.is_number()) {
            return false;
        }
        const double number = value.get<double>();
        // Values from 0 to 1e6 inclusive pass. A failure can leave `out` half written: [5, -1]
        // stores 5 and then returns false, so callers drop the sprite.
        if (!std::isfinite(number) || number < 0.0 || number > 1e6) {
            return false;
        }
        out[i] = static_cast<float>(number);
    }
    return true;
}

} // namespace

std::optional<SpriteAtlas> SpriteAtlas::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) {
        error = "not found";
        return std::nullopt;
    }
    // The error_code overload reports a failure through `code` instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code) {
        error = "cannot be read";
        return std::nullopt;
    }
    // The limit is 1048576 bytes; a file of exactly that size is still read.
    if (size > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return Parse(text, error);
}

std::optional<SpriteAtlas> SpriteAtlas::Parse(std::string_view text, std::string& error) {
    // With exceptions off, malformed text comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    // The order matters: reading a missing key of a const JSON object is undefined, so contains()
    // comes before the lookup.
    if (!json.is_object() || !json.contains("sprites") || !json["sprites"].is_array()) {
        error = "expected {\"sprites\": [...]}";
        return std::nullopt;
    }
    SpriteAtlas atlas;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < json["sprites"].size(); ++i) {
        const nlohmann::json& entry = json["sprites"][i];
        const std::string where = "sprite " + std::to_string(i) + ": ";
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty()) {
            error = where + "expected a \"name\"";
            return std::nullopt;
        }
        Sprite sprite;
        sprite.name = entry["name"].get<std::string>();
        // The set refuses a second insert of a name, which keeps Find from having two candidates.
        if (!names.insert(sprite.name).second) {
            error = where + "\"" + sprite.name + "\" is named twice";
            return std::nullopt;
        }
        if (!entry.contains("size") || !ReadSizes(entry["size"], &sprite.size[0], 2)) {
            error = where + "\"size\" must be two numbers, not negative";
            return std::nullopt;
        }
        // Without a "border" the sprite keeps its zero border.
        if (entry.contains("border") && !ReadSizes(entry["border"], &sprite.border[0], 4)) {
            error = where + "\"border\" must be four numbers, not negative";
            return std::nullopt;
        }
        atlas.m_sprites.push_back(std::move(sprite));
    }
    return atlas;
}

// A linear scan; the pointer refers into m_sprites and must not outlive that list.
const Sprite* SpriteAtlas::Find(std::string_view name) const {
    for (const Sprite& sprite : m_sprites) {
        if (sprite.name == name) {
            return &sprite;
        }
    }
    return nullptr;
}

} // namespace engine::ui
