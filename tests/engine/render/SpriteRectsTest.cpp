/*
 * Follows sprite rectangles from a JSON file to the UI's drawing. The reader turns pixel
 * rectangles into fractions of the picture's size, and answers a bad file with false and an error
 * text. The last test sets up a canvas with one panel whose sprite has no rectangle, and builds
 * the UI pass twice to see that the warning comes once.
 */
#include "engine/render/SpriteRects.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// Every rectangle that does not lie inside a 64 by 32 picture is refused, however it fails to.
TEST(SpriteRects, RefusesEveryRectangleOutsideThePictureOrUnreadable) {
    // The first two rows miss by one pixel: 60 + 5 = 65 against 64, and 30 + 3 = 33 against 32.
    // The large values catch arithmetic that is too narrow: 2147483647 + 1 does not fit 32 bits
    // signed, and 4294967296 cut to 32 bits is 0, which would pass for a valid corner.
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
        // Good fills the picture exactly and is accepted, so the error has to name Bad; one bad
        // rectangle is enough to refuse the file.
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
    // The corner is 16 / 64 and 8 / 32, both 0.25. The far corner is (16 + 48) / 64 and (8 + 24) /
    // 32, both 1, so a rectangle may touch the picture's edge. These fractions are exact in
    // binary, which allows comparing without a tolerance.
    EXPECT_EQ(rects.at("A").min, glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(rects.at("A").max, glm::vec2(1.0f, 1.0f));

    EXPECT_FALSE(engine::ReadSpriteRects(folder.Path() / "none.json", 64, 32, rects, error));
    EXPECT_EQ(error, "cannot be read");
    // JSON that breaks off gets the message for a wrong structure, not one about its syntax.
    const auto broken = folder.Write("broken.json", "{\"sprites\": ");
    EXPECT_FALSE(engine::ReadSpriteRects(broken, 64, 32, rects, error));
    EXPECT_EQ(error, "is not an object with \"sprites\"");
}

// A sprite the atlas describes but its rectangles lack draws as a plain rectangle, said once.
TEST(SpriteRects, ASpriteMissingFromTheRectanglesIsReportedOnce) {
    const topple::test::TempFolder folder;
    std::string error;
    // Picture and rectangles are both valid files, which leaves the missing name as the thing to
    // warn about.
    ASSERT_TRUE(engine::Image(4, 4).WritePng(folder.Path() / "UI.png", true, error)) << error;
    folder.Write("UI.rects.json", R"({"sprites": {"Other": {"x": 0, "y": 0, "w": 4, "h": 4}}})");
    engine::World world(engine::WorldSettings{.contentDir = topple::test::ContentDir()});
    auto& pass = world.GetSystem<engine::UiPass>();
    pass.SetPictureFolders({folder.Path()});
    engine::GameObject& canvas = world.CreateGameObject<engine::ui::RectTransform>("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& panel =
        world.CreateGameObject<engine::ui::RectTransform>("Panel", &canvas.GetTransform());
    static_cast<engine::ui::RectTransform&>(panel.GetTransform()).SetSizeDelta({200, 200});
    panel.AddComponent<engine::ui::Image>().SetSpriteName("PanelWin");
    world.Step(1.0f / 60.0f);

    // The capture starts after the world's step, so what is compared is the logging of the two
    // builds alone. A warning repeated by the second would make the list one entry too long.
    engine::LogCapture log;
    pass.Build(1.0f);
    pass.Build(1.0f);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "[UiPass] - the atlas \"UI\" has no rectangle for the sprite \"PanelWin\"; it "
                  "is drawn as a plain rectangle"});
}

} // namespace
