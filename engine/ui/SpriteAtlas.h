// A named set of sprites: each sprite's name, size and slicing border. The pixels belong to the
// renderer; the layout only needs the names and sizes.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct Sprite {
    std::string name;
    // In reference pixels.
    glm::vec2 size{0.0f};
    // Left, bottom, right, top: the edges a sliced image keeps at their size while the middle stretches.
    glm::vec4 border{0.0f};
};

// File format ("content/atlases/NAME.json"):
//   {"sprites": [{"name": "Panel", "size": [128, 128], "border": [32, 32, 32, 32]}, ...]}
// "border" is optional. Sizes and borders are finite and not negative; names are unique.
class SpriteAtlas {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // The atlas in a file, or nothing with the reason in `error`.
    static std::optional<SpriteAtlas> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<SpriteAtlas> Parse(std::string_view text, std::string& error);

    const std::vector<Sprite>& Sprites() const { return m_sprites; }
    // Null when the atlas has no sprite of that name.
    const Sprite* Find(std::string_view name) const;

private:
    std::vector<Sprite> m_sprites;
};

} // namespace engine::ui
