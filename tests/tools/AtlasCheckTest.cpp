/*
 * Runs CheckAtlases on folders built on disk and compares the problem texts it returns. Fixture
 * writes a description, art files, a rectangle list and a packed picture that agree with each
 * other, so checking them finds nothing. NamesEachProblem then spoils one of those files per case
 * and looks for the expected words in the first problem. StretchFault is also called directly, on
 * small pictures in memory, to pin down which changes spoil a sliced sprite.
 */
#include "tools/atlas/AtlasCheck.h"

#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace tools::atlas {
namespace {

constexpr const char* kDescription = R"({"sprites": [{"name": "Coin", "size": [12, 12]},
    {"name": "Panel", "size": [16, 16], "border": [4, 4, 4, 4]}]})";
// The places leave 2 px of padding round each sprite: Coin ends at 14, its padding at 16, where
// Logo's padding begins, so Logo starts at 18. Logo is packed and drawn but not described, which
// is no problem by itself.
constexpr const char* kPacked = R"({"image": "UI.png", "width": 64, "height": 32, "padding": 2, "sprites": {
    "Coin": {"x": 2, "y": 2, "w": 12, "h": 12},
    "Logo": {"x": 18, "y": 2, "w": 8, "h": 4},
    "Panel": {"x": 30, "y": 2, "w": 16, "h": 16}}})";

// The packed picture: the panel a white square with one grey ring 2 px in, which lies in its
// border, so it stretches cleanly.
Image PackedPicture() {
    Image image(64, 32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The smallest distance to an edge picks the ring: at (2, 8) it is 2, at (4, 8) it is
            // 4. From x 4 to 11 each row keeps one grey, and so does each column from y 4 to 11.
            const bool ring = std::min({x, y, 15 - x, 15 - y}) == 2;
            const std::uint8_t grey = ring ? 128 : 255;
            std::uint8_t* p = image.At(30 + x, 2 + y);
            p[0] = p[1] = p[2] = grey;
            p[3] = 255;
        }
    }
    return image;
}

// A description of two sprites, their art plus one undescribed sprite, and the atlas packed from it.
struct Fixture {
    topple::test::TempFolder folder;

    Fixture() {
        folder.Write("atlases/UI.json", kDescription);
        for (const char* name : {"Coin", "Panel", "Logo"}) {
            // The drawings hold no size, yet the fixture passes, so the art sizes in the problem
            // texts come from the packed rectangles. That is why the size case edits the rectangle
            // list and not the art.
            folder.Write(std::string("art/UI/") + name + ".svg", "<svg/>");
        }
        folder.Write("packed/UI.rects.json", kPacked);
        WritePicture(PackedPicture());
    }

    void WritePicture(const Image& image) const {
        std::string error;
        // ASSERT_TRUE returns from its function and so needs one that returns void, which a
        // constructor is not. A failure ends only this method; the constructor goes on.
        ASSERT_TRUE(WritePng(folder.Path() / "packed/UI.png", image, error)) << error;
    }

    std::vector<std::string> Check() const {
        return CheckAtlases({folder.Path() / "atlases", folder.Path() / "art", folder.Path() / "packed"});
    }
};

TEST(AtlasCheck, PassesWhenEverySpriteIsDrawnAndPacked) {
    const Fixture fixture;
    EXPECT_EQ(fixture.Check(), std::vector<std::string>());
}

TEST(AtlasCheck, PassesWithNoDescriptionsOrArt) {
    const topple::test::TempFolder empty;
    EXPECT_EQ(CheckAtlases({empty.Path() / "atlases", empty.Path() / "art", empty.Path() / "packed"}),
              std::vector<std::string>());
}

TEST(AtlasCheck, NamesEachProblem) {
    struct Case {
        const char* what;
        std::function<void(const Fixture&)> breakIt;
        const char* problem;
    };
    // Each edit starts from kPacked, not from the file on disk, so a second call would undo the
    // first. Only the first match is replaced, and a text that is not found makes replace throw
    // std::out_of_range.
    const auto replaceInPacked = [](const Fixture& f, const std::string& from, const std::string& to) {
        std::string packed = kPacked;
        packed.replace(packed.find(from), from.size(), to);
        f.folder.Write("packed/UI.rects.json", packed);
    };
    // The texts are matched as parts of the first problem, so a case may cause further problems
    // after it. Moving Panel to x 60 puts its right edge at 76 in a picture 64 wide.
    const std::vector<Case> cases = {
        {"no art", [](const Fixture& f) { std::filesystem::remove(f.folder.Path() / "art/UI/Coin.svg"); },
         "UI.json: \"Coin\" has no art"},
        {"drawn at another size",
         [&](const Fixture& f) { replaceInPacked(f, R"("w": 12, "h": 12)", R"("w": 10, "h": 12)"); },
         "UI.json: \"Coin\" is described as 12 × 12 but its art is 10 × 12"},
        {"not packed", [&](const Fixture& f) { replaceInPacked(f, R"("Panel")", R"("Panels")"); },
         "UI.json: \"Panel\" is not in the packed atlas"},
        {"art that is not packed", [&](const Fixture& f) { replaceInPacked(f, R"("Logo")", R"("Logos")"); },
         "art/UI: \"Logo\" is not in the packed atlas"},
        {"no packed atlas",
         [](const Fixture& f) { std::filesystem::remove(f.folder.Path() / "packed/UI.rects.json"); },
         "UI.json: the packed atlas"},
        {"a broken description",
         [](const Fixture& f) { f.folder.Write("atlases/UI.json", "{\"sprites\": ["); },
         "UI.json: is not JSON"},
        {"a sprite without a size",
         [](const Fixture& f) { f.folder.Write("atlases/UI.json", R"({"sprites": [{"name": "Coin"}]})"); },
         "UI.json: \"Coin\" has no \"size\""},
        {"a packed rectangle that is not one",
         [&](const Fixture& f) { replaceInPacked(f, R"({"x": 2, "y": 2, "w": 12, "h": 12})", "7"); },
         "UI.json: \"Coin\" has no \"w\" and \"h\" in the packed atlas"},
        {"a sliced sprite with a mark in its middle",
         [](const Fixture& f) {
             Image image = PackedPicture();
             // Panel starts at (30, 2), so this is its own pixel (8, 8). The problem text counts
             // in the sprite's pixels: the comparison starts at x 4, just past the left border,
             // and fails at 8.
             image.At(30 + 8, 2 + 8)[0] = 0;
             f.WritePicture(image);
         },
         "UI.json: \"Panel\" does not stretch cleanly: row 8 changes between x 4 and 8"},
        {"a sliced sprite outside the picture",
         [&](const Fixture& f) { replaceInPacked(f, R"("x": 30)", R"("x": 60)"); },
         "UI.json: \"Panel\" lies outside the packed atlas"},
        {"no packed picture",
         [](const Fixture& f) { std::filesystem::remove(f.folder.Path() / "packed/UI.png"); },
         "UI.json: the packed atlas"},
    };
    for (const Case& c : cases) {
        const Fixture fixture;
        c.breakIt(fixture);
        const std::vector<std::string> problems = fixture.Check();
        ASSERT_FALSE(problems.empty()) << c.what;
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << c.what << ": " << problems.front();
    }
}

TEST(AtlasCheck, StretchFaultFindsWhatChangesAlongTheStretch) {
    // A 12 × 12 white square with a 3 px border; each case changes one pixel.
    struct Case {
        const char* what;
        int x, y;
        std::uint8_t value;
        const char* fault; // null when it still stretches cleanly
    };
    const std::vector<Case> cases = {
        {"a corner pixel", 1, 1, 0, nullptr},
        {"a pixel of the middle row", 6, 1, 0, "row 1 changes between x 3 and 6"},
        {"a pixel of the middle column", 1, 6, 0, "column 1 changes between y 3 and 6"},
        {"an antialiasing step", 6, 6, 253, nullptr},
    };
    for (const Case& c : cases) {
        Image sprite(12, 12);
        std::fill(sprite.rgba.begin(), sprite.rgba.end(), 255);
        sprite.At(c.x, c.y)[1] = c.value;
        // The borders leave x and y 3 to 8 as the middle. Pixel (6, 1) is compared with (3, 1)
        // along its row; (1, 1) lies in a corner, which does not stretch. The value 253 differs
        // from 255 by 2, within the 3 allowed here.
        const std::optional<std::string> fault = StretchFault(sprite, {3, 3, 3, 3}, 3);
        if (c.fault == nullptr) {
            EXPECT_FALSE(fault) << c.what << ": " << *fault;
        } else {
            EXPECT_EQ(fault.value_or("clean"), c.fault) << c.what;
        }
    }

    // A transparent middle stretches cleanly whatever colour its pixels keep.
    Image clear(8, 8);
    clear.At(4, 4)[0] = 200;
    EXPECT_FALSE(StretchFault(clear, {2, 2, 2, 2}, 0));
    // Borders that meet leave nothing to stretch.
    Image full(8, 8);
    // An opaque pixel among clear ones would be a fault in a middle, but 4 + 4 uses up all 8 px.
    full.At(4, 4)[3] = 255;
    EXPECT_FALSE(StretchFault(full, {4, 4, 4, 4}, 0));
}

} // namespace
} // namespace tools::atlas
