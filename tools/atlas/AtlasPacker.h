// Packs named pictures into one atlas picture, each with a border of its own edge pixels.
#pragma once

#include "tools/atlas/Image.h"

#include <optional>
#include <string>
#include <vector>

namespace tools::atlas {

struct NamedImage {
    std::string name;
    Image image;
};

// Where a sprite's own pixels lie in the atlas, from its top-left corner.
struct SpriteRect {
    std::string name;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct PackedAtlas {
    Image image;
    // Sorted by name.
    std::vector<SpriteRect> sprites;
};

struct PackOptions {
    // Pixels round each sprite filled with copies of its edge, so that bilinear sampling at the
    // sprite's edge never reaches a neighbour.
    int padding = 2;
    // The atlas is the smallest power-of-two rectangle (never taller than wide) up to this side,
    // cut below the lowest sprite's padding to a multiple of four rows.
    int maxSide = 4096;
};

// The atlas of `sprites`, or nothing with the reason in `error` (no sprites, a name that is empty
// or given twice, an empty picture, or more than fits).
std::optional<PackedAtlas> Pack(std::vector<NamedImage> sprites, const PackOptions& options,
                                std::string& error);

// {"image": FILE, "width": W, "height": H, "padding": P, "sprites": {NAME: {"x", "y", "w", "h"}}}
std::string RectsJson(const PackedAtlas& atlas, const std::string& imageFile, int padding);

} // namespace tools::atlas
