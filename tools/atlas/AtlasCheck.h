// Checks that the sprites the atlas descriptions name have their art and are in the packed atlases.
#pragma once

#include "tools/atlas/Image.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools::atlas {

struct CheckFolders {
    // The atlas descriptions: NAME.json, {"sprites": [{"name": ..., "size": [w, h]}, ...]}.
    std::filesystem::path atlases;
    // The art: NAME/SPRITE.svg.
    std::filesystem::path art;
    // The packed atlases: NAME.rects.json beside NAME.png.
    std::filesystem::path packed;
};

// Slicing border in pixels, in the order the descriptions give it: left, bottom, right, top.
using Border = std::array<int, 4>;

// Where the middle of a sliced sprite is not one colour along the direction it stretches in (a
// row between the left and right borders, a column between the top and bottom ones), or nothing
// when it stretches cleanly. Colours are compared with their alpha applied, to within `tolerance`.
std::optional<std::string> StretchFault(const Image& sprite, const Border& border, int tolerance);

// One line per problem, empty when every sprite named in every description has its SVG, is packed
// at the size it is described with, stretches cleanly if it is sliced, and every SVG of an atlas is in its
// packed atlas.
std::vector<std::string> CheckAtlases(const CheckFolders& folders);

} // namespace tools::atlas
