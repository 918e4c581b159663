/*
 * Turns a list of named pictures into one atlas picture and the rectangles that locate them. Pack
 * checks and sorts the input, gives each picture a cell with room for padding, and tries larger
 * and larger areas until stb_rect_pack places all the cells. Only then is the picture allocated
 * and the pixels copied. RectsJson writes the result as text, with its keys in a fixed order so
 * that equal atlases give equal files.
 */
#include "tools/atlas/AtlasPacker.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace tools::atlas {
namespace {

// Copies the sprite into the atlas at (x, y) and repeats its outermost rows and columns `pad`
// times outward; corners take the corner pixel.
void Blit(Image& atlas, const Image& sprite, int x, int y, int pad) {
    // For a sprite 8 wide with a pad of 2, `tx` runs from -2 to 9: -2 and -1 read column 0, 8 and
    // 9 read column 7. At does not check bounds, so the caller must keep `pad` pixels free on all
    // sides.
    for (int ty = -pad; ty < sprite.height + pad; ++ty) {
        const int sy = std::clamp(ty, 0, sprite.height - 1);
        for (int tx = -pad; tx < sprite.width + pad; ++tx) {
            const int sx = std::clamp(tx, 0, sprite.width - 1);
            std::copy_n(sprite.At(sx, sy), 4, atlas.At(x + tx, y + ty));
        }
    }
}

// Places every cell in a `width` × `height` area; false when they do not all fit.
bool TryPack(std::vector<stbrp_rect>& cells, int width, int height) {
    stbrp_context context;
    // With one node per pixel of width, the packer does not have to round cell widths up. The
    // context points into this vector, so it must live until packing is done.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
    for (stbrp_rect& cell : cells) {
        cell.was_packed = 0;
    }
    return stbrp_pack_rects(&context, cells.data(), static_cast<int>(cells.size())) == 1;
}

} // namespace

std::optional<PackedAtlas> Pack(std::vector<NamedImage> sprites, const PackOptions& options,
                                std::string& error) {
    if (sprites.empty()) {
        error = "no sprites to pack";
        return std::nullopt;
    }
    // Sorted before packing, so the order in which the sprites are handed over does not change the
    // atlas.
    std::sort(sprites.begin(), sprites.end(),
              [](const NamedImage& a, const NamedImage& b) { return a.name < b.name; });
    std::set<std::string> names;
    for (const NamedImage& sprite : sprites) {
        if (sprite.name.empty()) {
            error = "a sprite has no name";
            return std::nullopt;
        }
        // Names become keys in the JSON, where a second sprite of the same name would replace the
        // first.
        if (!names.insert(sprite.name).second) {
            error = "\"" + sprite.name + "\" is given twice";
            return std::nullopt;
        }
        if (sprite.image.width <= 0 || sprite.image.height <= 0) {
            error = "\"" + sprite.name + "\" is an empty picture";
            return std::nullopt;
        }
    }

    const int pad = std::max(options.padding, 0);
    std::vector<stbrp_rect> cells(sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Image& image = sprites[i].image;
        // With a `maxSide` of 4096 and a pad of 2, a side may be 4092 at most. Testing here names
        // the culprit and spares the growing loop a hopeless search.
        if (image.width > options.maxSide - 2 * pad || image.height > options.maxSide - 2 * pad) {
            error = "\"" + sprites[i].name + "\" is larger than the largest atlas";
            return std::nullopt;
        }
        cells[i].id = static_cast<int>(i);
        cells[i].w = image.width + 2 * pad;
        cells[i].h = image.height + 2 * pad;
    }

    // Sides double in turn, width first, so the atlas stays square or twice as wide as tall.
    int width = 1;
    int height = 1;
    // The tries go 1 × 1, 2 × 1, 2 × 2, 4 × 2 and so on. Each failure enlarges one side until both
    // reach `maxSide`, so the loop ends; the cells keep the places from the try that succeeded.
    while (!TryPack(cells, width, height)) {
        if (width == options.maxSide && height == options.maxSide) {
            error = "the sprites do not fit in " + std::to_string(options.maxSide) + " × " +
                    std::to_string(options.maxSide);
            return std::nullopt;
        }
        if (width == height) {
            width = std::min(width * 2, options.maxSide);
        } else {
            height = std::min(height * 2, options.maxSide);
        }
    }

    // The rows below the lowest cell hold nothing: the atlas ends there (WebGL 2 and GL ES 3.0
    // sample and mipmap any size), rounded up to four rows.
    int used = 0;
    for (const stbrp_rect& cell : cells) {
        used = std::max(used, cell.y + cell.h);
    }
    // 130 used rows become 132. The minimum stops the rounding from going past the packed height
    // when that is only 1 or 2.
    height = std::min(height, (used + 3) / 4 * 4);

    PackedAtlas atlas;
    atlas.image = Image(width, height);
    for (const stbrp_rect& cell : cells) {
        const NamedImage& sprite = sprites[static_cast<std::size_t>(cell.id)];
        // Bled on its own before it is copied, so hidden pixels take colours from this sprite and
        // not from a neighbour, and the padding repeats those colours.
        Image bled = sprite.image;
        BleedIntoTransparent(bled);
        Blit(atlas.image, bled, cell.x + pad, cell.y + pad, pad);
        // The rectangle leaves the padding out: a 30 × 20 sprite in a cell at (0, 0) with a pad of
        // 2 is recorded at (2, 2), still 30 × 20.
        atlas.sprites.push_back(
            {sprite.name, cell.x + pad, cell.y + pad, sprite.image.width, sprite.image.height});
    }
    std::sort(atlas.sprites.begin(), atlas.sprites.end(),
              [](const SpriteRect& a, const SpriteRect& b) { return a.name < b.name; });
    return atlas;
}

std::string RectsJson(const PackedAtlas& atlas, const std::string& imageFile, int padding) {
    nlohmann::ordered_json json;
    json["image"] = imageFile;
    json["width"] = atlas.image.width;
    json["height"] = atlas.image.height;
    json["padding"] = padding;
    // Starting from an object makes an atlas without sprites come out as {} and not null;
    // AtlasCheck accepts only an object here.
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (const SpriteRect& rect : atlas.sprites) {
        sprites[rect.name] = {{"x", rect.x}, {"y", rect.y}, {"w", rect.w}, {"h", rect.h}};
    }
    json["sprites"] = std::move(sprites);
    return json.dump(2) + "\n";
}

} // namespace tools::atlas
