#include "engine/render/SpriteRects.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// Every rectangle that does not lie inside a 64 by 32 picture is refused, however it fails to.
TEST(SpriteRects, RefusesEveryRectangleOutsideThePictureOrUnreadable) {
    const struct {
        const char* name;
        const char* rect;
    } cases[] = {
        {"past the right edge", R"({"x": 60, "y": 0, "w": 5, "h": 4})"},
        {"past the bottom", R"({"x": 0, "y": 30, "w": 4, "h": 3})"},
        {"a sum that overflows 32 bits", R"({"x": 2147483647, "y": 0, "w": 1, "h": 1})"},
        {"a value that wraps to zero in 32 bits", R"({"x": 4294967296, "y": 0, "w": 1, "h": 1})"},
        {"beyond 64 bits signed", R"({"x": 18446744073709551615, "y": 0, "w": 1, "h": 1})"},
        {"negative", R"({"x": -1, "y": 0, "w": 2, "h": 2})"},
        {"empty", R"({"x": 0, "y": 0, "w": 0, "h": 2})"},
        {"a fraction", R"({"x": 0.5, "y": 0, "w": 2, "h": 2})"},
        {"a missing side", R"({"x": 0, "y": 0, "w": 2})"},
        {"not an object", R"(7)"},
    };
    const topple::test::TempFolder folder;
    for (const auto& c : cases) {
        const auto file =
            folder.Write("UI.rects.json",
                         std::string(R"({"sprites": {"Good": {"x": 0, "y": 0, "w": 64, "h": 32}, "Bad": )") +
                             c.rect + "}}");
        engine::SpriteRects rects;
        std::string error;
        EXPECT_FALSE(engine::ReadSpriteRects(file, 64, 32, rects, error)) << c.name;
        EXPECT_EQ(error, "the sprite \"Bad\" lies outside the picture") << c.name;
    }
}

TEST(SpriteRects, ReadsRectanglesAsFractionsOfThePicture) {
    const topple::test::TempFolder folder;
    const auto file =
        folder.Write("UI.rects.json", R"({"sprites": {"A": {"x": 16, "y": 8, "w": 48, "h": 24}}})");
    engine::SpriteRects rects;
    std::string error;
    ASSERT_TRUE(engine::ReadSpriteRects(file, 64, 32, rects, error)) << error;
    EXPECT_EQ(rects.at("A").min, glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(rects.at("A").max, glm::vec2(1.0f, 1.0f));

    EXPECT_FALSE(engine::ReadSpriteRects(folder.Path() / "none.json", 64, 32, rects, error));
    EXPECT_EQ(error, "cannot be read");
    const auto broken = folder.Write("broken.json", "{\"sprites\": ");
    EXPECT_FALSE(engine::ReadSpriteRects(broken, 64, 32, rects, error));
    EXPECT_EQ(error, "is not an object with \"sprites\"");
}

} // namespace
