// Reads an atlas's rectangle file: where each sprite lies in the packed picture.
#pragma once

#include <glm/vec2.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

// Where a sprite lies in its picture, as fractions of it, y down.
struct SpriteRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

using SpriteRects = std::map<std::string, SpriteRect, std::less<>>;

// The rectangles of `file` for a picture of `width` by `height` pixels; false with the reason when
// the file is unreadable, too large, malformed, or any rectangle leaves the picture.
bool ReadSpriteRects(const std::filesystem::path& file, int width, int height, SpriteRects& rects,
                     std::string& error);

} // namespace engine
