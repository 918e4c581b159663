/*
 * Packs small generated pictures into an atlas and checks the result pixel by pixel, along with
 * the colour spreading for transparent pixels, the refusals and the JSON list of rectangles.
 * Pattern makes the source pictures and PixelAt reads single pixels back for comparison. Pack
 * reports failure by an empty result and a message in its error argument, so the tests look at the
 * result before using it.
 */
#include "tools/atlas/AtlasPacker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>

namespace tools::atlas {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

Rgba PixelAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// A picture whose every pixel differs from its neighbours, so a misplaced copy shows.
Image Pattern(int w, int h, std::uint8_t seed) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.At(x, y);
            // Values wrap at 256: with seed 240, column 3 gives 261, stored as 5. Neighbours still
            // differ by 7 in red or 11 in green, and blue holds the seed, which tells the sprites
            // apart.
            p[0] = static_cast<std::uint8_t>(x * 7 + seed);
            p[1] = static_cast<std::uint8_t>(y * 11 + seed);
            p[2] = seed;
            p[3] = 255;
        }
    }
    return image;
}

TEST(AtlasPacker, EverySpriteIsCopiedWithItsEdgesRepeatedIntoThePadding) {
    std::vector<NamedImage> sprites = {{"Wide", Pattern(40, 6, 10)},  {"Tall", Pattern(5, 33, 60)},
                                       {"Dot", Pattern(1, 1, 120)},   {"Square", Pattern(17, 17, 180)},
                                       {"Pixel", Pattern(4, 4, 240)}, {"Bar", Pattern(30, 3, 30)}};
    const std::vector<NamedImage> originals = sprites;
    std::string error;
    const std::optional<PackedAtlas> atlas = Pack(sprites, {.padding = 2, .maxSide = 256}, error);
    ASSERT_TRUE(atlas) << error;

    const Image& image = atlas->image;
    // A power of two has a single bit set, so 64 & 63 is 0 while 96 & 95 is 64.
    EXPECT_EQ(image.width & (image.width - 1), 0);
    // Cut to the lowest padded cell, in whole groups of four rows.
    EXPECT_EQ(image.height % 4, 0);
    int lowest = 0;
    for (const SpriteRect& rect : atlas->sprites) {
        lowest = std::max(lowest, rect.y + rect.h + 2);
    }
    // Rounds up to a multiple of four: 41 becomes 44, and 40 stays 40.
    EXPECT_EQ(image.height, (lowest + 3) / 4 * 4);
    ASSERT_EQ(atlas->sprites.size(), originals.size());
    EXPECT_TRUE(std::is_sorted(atlas->sprites.begin(), atlas->sprites.end(),
                               [](const SpriteRect& a, const SpriteRect& b) { return a.name < b.name; }));

    for (const SpriteRect& rect : atlas->sprites) {
        // The atlas lists sprites by name, not in the order given, so each source is looked up by
        // its name.
        const auto original = std::find_if(originals.begin(), originals.end(), [&](const NamedImage& sprite) {
            return sprite.name == rect.name;
        });
        ASSERT_NE(original, originals.end()) << rect.name;
        const Image& source = original->image;
        ASSERT_EQ(rect.w, source.width);
        ASSERT_EQ(rect.h, source.height);
        // These bounds must hold before the loop below, which reads two pixels beyond the sprite
        // on every side.
        ASSERT_GE(rect.x, 2);
        ASSERT_GE(rect.y, 2);
        ASSERT_LE(rect.x + rect.w + 2, image.width);
        ASSERT_LE(rect.y + rect.h + 2, image.height);
        for (int y = -2; y < rect.h + 2; ++y) {
            for (int x = -2; x < rect.w + 2; ++x) {
                // Clamping maps a padding pixel to the nearest edge pixel: x = -2 reads column 0
                // and x = w + 1 reads column w - 1. For the 1 by 1 sprite all 25 pixels of its
                // padded cell must match its only one.
                const int sx = std::clamp(x, 0, rect.w - 1);
                const int sy = std::clamp(y, 0, rect.h - 1);
                ASSERT_EQ(PixelAt(image, rect.x + x, rect.y + y), PixelAt(source, sx, sy))
                    << rect.name << " at " << x << ", " << y;
            }
        }
        // The padded cells never overlap.
        for (const SpriteRect& other : atlas->sprites) {
            // Compared by address, which works because both loops take references into the same
            // vector.
            if (&other == &rect) {
                continue;
            }
            // A gap along one axis is enough, and cells may touch: a sprite at x = 2 with width 40
            // has a cell ending at 44, so another may start at x = 46.
            const bool apart = rect.x + rect.w + 2 <= other.x - 2 || other.x + other.w + 2 <= rect.x - 2 ||
                               rect.y + rect.h + 2 <= other.y - 2 || other.y + other.h + 2 <= rect.y - 2;
            EXPECT_TRUE(apart) << rect.name << " and " << other.name;
        }
    }
}

TEST(AtlasPacker, TransparentPixelsTakeTheColourOfTheirVisibleNeighbours) {
    // Opaque red at the left end, opaque blue at the right, transparent black between.
    Image image(5, 1);
    std::copy_n(Rgba{255, 0, 0, 255}.data(), 4, image.At(0, 0));
    std::copy_n(Rgba{0, 0, 255, 255}.data(), 4, image.At(4, 0));
    BleedIntoTransparent(image);
    // Only colour spreads; alpha stays 0, so the pixels remain invisible. The middle pixel lies
    // equally far from both ends and takes their mean, 127.5 rounded up to 128.
    EXPECT_EQ(PixelAt(image, 1, 0), (Rgba{255, 0, 0, 0}));
    EXPECT_EQ(PixelAt(image, 2, 0), (Rgba{128, 0, 128, 0}));
    EXPECT_EQ(PixelAt(image, 3, 0), (Rgba{0, 0, 255, 0}));
    EXPECT_EQ(PixelAt(image, 4, 0), (Rgba{0, 0, 255, 255}));

    // Nothing visible: nothing to spread, and the picture is left as it is.
    Image empty(3, 3);
    BleedIntoTransparent(empty);
    // Nine pixels of four bytes each, all still zero.
    EXPECT_EQ(empty.rgba, std::vector<std::uint8_t>(36, 0));
}

TEST(AtlasPacker, RefusesWhatItCannotPack) {
    struct Case {
        const char* what;
        std::vector<NamedImage> sprites;
        const char* error;
    };
    // Each refusal is set against a 64 pixel limit with padding 2. The 61 pixel picture needs 61 +
    // 4 = 65, and the 40 pixel ones need cells of 44, so not even two fit side by side.
    const std::vector<Case> cases = {
        {"nothing", {}, "no sprites"},
        {"a name twice", {{"Coin", Pattern(2, 2, 1)}, {"Coin", Pattern(3, 3, 2)}}, "\"Coin\" is given twice"},
        {"no name", {{"", Pattern(2, 2, 1)}}, "no name"},
        {"an empty picture", {{"Blank", Image()}}, "\"Blank\" is an empty picture"},
        {"one too large", {{"Huge", Pattern(61, 8, 1)}}, "\"Huge\" is larger than the largest atlas"},
        {"too many",
         {{"A", Pattern(40, 40, 1)}, {"B", Pattern(40, 40, 2)}, {"C", Pattern(40, 40, 3)}},
         "do not fit in 64 × 64"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Pack(c.sprites, {.padding = 2, .maxSide = 64}, error)) << c.what;
        // Only a part of the message is matched, so the wording around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AtlasPacker, RectsListEverySpriteByName) {
    std::string error;
    const std::optional<PackedAtlas> atlas =
        Pack({{"Coin", Pattern(12, 10, 1)}, {"Pixel", Pattern(4, 4, 2)}}, {}, error);
    ASSERT_TRUE(atlas) << error;
    // The image name and padding are given by the caller, while the sizes and rectangles come from
    // the atlas.
    const nlohmann::json json = nlohmann::json::parse(RectsJson(*atlas, "UI.png", 2));
    EXPECT_EQ(json["image"], "UI.png");
    EXPECT_EQ(json["width"], atlas->image.width);
    EXPECT_EQ(json["height"], atlas->image.height);
    EXPECT_EQ(json["padding"], 2);
    ASSERT_EQ(json["sprites"].size(), 2u);
    for (const SpriteRect& rect : atlas->sprites) {
        const nlohmann::json expected = {{"x", rect.x}, {"y", rect.y}, {"w", rect.w}, {"h", rect.h}};
        // Whole objects are compared, so an extra or missing key in an entry fails as well.
        EXPECT_EQ(json["sprites"][rect.name], expected) << rect.name;
    }
    // The loop above compares only with the atlas's own rectangles; these literals tie the list to
    // the size of the picture put in.
    EXPECT_EQ(json["sprites"]["Coin"]["w"], 12);
    EXPECT_EQ(json["sprites"]["Coin"]["h"], 10);
}

} // namespace
} // namespace tools::atlas
