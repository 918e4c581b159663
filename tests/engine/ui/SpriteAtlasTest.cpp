/*
 * Checks sprite atlases at two levels: the JSON parser alone, and the UI system that finds atlas
 * files by name in the content folder. On bad input the parser returns an empty result and fills
 * the error string, while the UI system returns null and writes to the error log. The second test
 * gives the world a temporary folder as its content directory, so the files must be written before
 * the lookups.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::SpriteAtlas;

TEST(SpriteAtlas, ReadsNamesSizesAndBordersAndRefusesBadFiles) {
    std::string error;
    const auto atlas = SpriteAtlas::Parse(
        R"({"sprites": [{"name": "Panel", "size": [128, 96], "border": [32, 16, 32, 16]}, {"name": "Dot", "size": [8, 8]}]})",
        error);
    ASSERT_TRUE(atlas.has_value()) << error;
    ASSERT_NE(atlas->Find("Panel"), nullptr);
    EXPECT_EQ(atlas->Find("Panel")->size, glm::vec2(128, 96));
    EXPECT_EQ(atlas->Find("Panel")->border, glm::vec4(32, 16, 32, 16));
    // A sprite without a "border" gets a zero one, and names match by case.
    EXPECT_EQ(atlas->Find("Dot")->border, glm::vec4(0));
    EXPECT_EQ(atlas->Find("dot"), nullptr);

    struct Case {
        const char* text;
        const char* error;
    };
    // Messages count sprites from 0, so a repeated name is reported on the second entry as sprite
    // 1. The size 1e40 is valid JSON but beyond the largest float, about 3.4e38, and gets the same
    // message as a negative size.
    const Case cases[] = {
        {"{", "not JSON"},
        {R"({"images": []})", "expected {\"sprites\": [...]}"},
        {R"({"sprites": [{"size": [1, 1]}]})", "sprite 0: expected a \"name\""},
        {R"({"sprites": [{"name": "A", "size": [1, 1]}, {"name": "A", "size": [1, 1]}]})",
         "sprite 1: \"A\" is named twice"},
        {R"({"sprites": [{"name": "A", "size": [-1, 1]}]})",
         "sprite 0: \"size\" must be two numbers, not negative"},
        {R"({"sprites": [{"name": "A", "size": [1e40, 1]}]})",
         "sprite 0: \"size\" must be two numbers, not negative"},
        {R"({"sprites": [{"name": "A", "size": [1, 1], "border": [1, 2, 3]}]})",
         "sprite 0: \"border\" must be four numbers, not negative"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(SpriteAtlas::Parse(c.text, error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(SpriteAtlas, TheUiSystemReadsEachAtlasOnceAndReportsWhatIsMissingOnce) {
    topple::test::TempFolder folder;
    folder.Write("atlases/Icons.json", R"({"sprites": [{"name": "Star", "size": [64, 64]}]})");
    // One byte over the limit. The content is not JSON either, so the size message expected below
    // shows that the length is checked before any parsing.
    folder.Write("atlases/Huge.json", std::string(SpriteAtlas::kMaxFileBytes + 1, ' '));
    engine::World world{engine::WorldSettings{.contentDir = folder.Path()}};
    auto& ui = world.GetSystem<engine::ui::UiSystem>();
    engine::LogCapture log;
    EXPECT_NE(ui.FindSprite("Icons", "Star"), nullptr);
    EXPECT_EQ(ui.FindAtlas("Icons"), ui.FindAtlas("Icons"));
    // Eight failing lookups must leave only four messages: the second round repeats the first and
    // has to stay silent.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ui.FindSprite("Icons", "Moon"), nullptr);
        EXPECT_EQ(ui.FindSprite("Flags", "Star"), nullptr);
        EXPECT_EQ(ui.FindAtlas("Huge"), nullptr);
        EXPECT_EQ(ui.FindAtlas("../Icons"), nullptr);
    }
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "[SpriteAtlas] - \"Icons\" has no sprite \"Moon\".",
                  "[SpriteAtlas] - atlases/Flags.json: not found",
                  "[SpriteAtlas] - atlases/Huge.json: larger than 1048576 bytes",
                  "[SpriteAtlas] - \"../Icons\" is not an atlas name.",
              }));
}

} // namespace
