/*
 * Checks a JSON list of sprite rectangles against the size of its picture and stores each one as
 * fractions of that picture. Any bad entry ends the read with a reason, and the entries before it
 * stay in the map, so a caller that gets false has to discard them.
 */
#include "engine/render/SpriteRects.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <limits>

namespace engine {

namespace {

constexpr std::uintmax_t kMaxSpriteRectsBytes = 1u << 20;

// A pixel coordinate of a rectangle, read wide so that a huge value is refused instead of wrapping
// into the picture; -1 when missing, not an integer or beyond any picture.
std::int64_t RectNumber(const nlohmann::json& rect, const char* key) {
    if (!rect.is_object() || !rect.contains(key) || !rect[key].is_number_integer()) {
        return -1;
    }
    constexpr auto kLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (rect[key].is_number_unsigned()) {
        // Compared while still unsigned, since a value above the signed range would turn negative
        // in the cast.
        const auto value = rect[key].get<std::uint64_t>();
        return value > kLimit ? -1 : static_cast<std::int64_t>(value);
    }
    // Negative numbers arrive here and pass through unchanged; the caller refuses them.
    return rect[key].get<std::int64_t>();
}

} // namespace

bool ReadSpriteRects(const std::filesystem::path& file, int width, int height, SpriteRects& rects,
                     std::string& error) {
    std::error_code code;
    const std::uintmax_t bytes = std::filesystem::file_size(file, code);
    if (code || bytes > kMaxSpriteRectsBytes) {
        error = code ? "cannot be read" : "is too large";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next test.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object() || !json.contains("sprites") || !json["sprites"].is_object()) {
        error = "is not an object with \"sprites\"";
        return false;
    }
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    for (const auto& item : json["sprites"].items()) {
        const std::string& name = item.key();
        const nlohmann::json& rect = item.value();
        const std::int64_t x = RectNumber(rect, "x");
        const std::int64_t y = RectNumber(rect, "y");
        const std::int64_t w = RectNumber(rect, "w");
        const std::int64_t h = RectNumber(rect, "h");
        // The sums are 64-bit and cannot overflow. In a picture 256 wide, x 200 with w 56 fits and
        // w 57 does not. Passing also proves that the picture's sides are above zero for the
        // division below.
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height) {
            error = "the sprite \"" + name + "\" lies outside the picture";
            return false;
        }
        rects[name] = {glm::vec2(static_cast<float>(x), static_cast<float>(y)) / size,
                       glm::vec2(static_cast<float>(x + w), static_cast<float>(y + h)) / size};
    }
    return true;
}

} // namespace engine
