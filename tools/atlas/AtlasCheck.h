// Checks that the sprites the atlas descriptions name have their art and are in the packed atlases.
#pragma once

#include <filesystem>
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

// One line per problem, empty when every sprite named in every description has its SVG, is packed
// at the size it is described with, and every SVG of an atlas is in its packed atlas.
std::vector<std::string> CheckAtlases(const CheckFolders& folders);

} // namespace tools::atlas
