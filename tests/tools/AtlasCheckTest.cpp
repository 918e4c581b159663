#include "tools/atlas/AtlasCheck.h"

#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace tools::atlas {
namespace {

constexpr const char* kDescription =
    R"({"sprites": [{"name": "Coin", "size": [112, 112]}, {"name": "Panel", "size": [256, 256], "border": [64, 64, 64, 64]}]})";
constexpr const char* kPacked = R"({"image": "UI.png", "width": 512, "height": 256, "padding": 2, "sprites": {
    "Coin": {"x": 2, "y": 2, "w": 112, "h": 112},
    "Logo": {"x": 118, "y": 2, "w": 72, "h": 36},
    "Panel": {"x": 200, "y": 2, "w": 256, "h": 256}}})";

// A description of two sprites, their art plus one undescribed sprite, and the atlas packed from it.
struct Fixture {
    topple::test::TempFolder folder;

    Fixture() {
        folder.Write("atlases/UI.json", kDescription);
        for (const char* name : {"Coin", "Panel", "Logo"}) {
            folder.Write(std::string("art/UI/") + name + ".svg", "<svg/>");
        }
        folder.Write("packed/UI.rects.json", kPacked);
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
    const auto replaceInPacked = [](const Fixture& f, const std::string& from, const std::string& to) {
        std::string packed = kPacked;
        packed.replace(packed.find(from), from.size(), to);
        f.folder.Write("packed/UI.rects.json", packed);
    };
    const std::vector<Case> cases = {
        {"no art", [](const Fixture& f) { std::filesystem::remove(f.folder.Path() / "art/UI/Coin.svg"); },
         "UI.json: \"Coin\" has no art"},
        {"drawn at another size",
         [&](const Fixture& f) { replaceInPacked(f, R"("w": 112, "h": 112)", R"("w": 100, "h": 112)"); },
         "UI.json: \"Coin\" is described as 112 × 112 but its art is 100 × 112"},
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
         [&](const Fixture& f) { replaceInPacked(f, R"({"x": 2, "y": 2, "w": 112, "h": 112})", "7"); },
         "UI.json: \"Coin\" has no \"w\" and \"h\" in the packed atlas"},
    };
    for (const Case& c : cases) {
        const Fixture fixture;
        c.breakIt(fixture);
        const std::vector<std::string> problems = fixture.Check();
        ASSERT_FALSE(problems.empty()) << c.what;
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << c.what << ": " << problems.front();
    }
}

} // namespace
} // namespace tools::atlas
