/*
 * Checks how a rectangle's anchors, pivot, anchored position and size delta turn into world
 * corners, and how changes travel from parents to children. The layout tests share a fixture with
 * a parent of known size and a child whose fields are set through Apply, so expected values can be
 * worked out from the parent's edges. Some tests go in by other routes: the plain transform,
 * reparenting, tweens, cloning and content files. The last test turns to the canvas, whose root
 * rectangle is sized from the screen by Prepare.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

using engine::World;
using engine::ui::RectTransform;

using topple::test::ExpectNear;

// The cast holds because the object is created with a RectTransform as its transform.
RectTransform& MakeRect(World& world, const std::string& name, engine::Transform* parent = nullptr) {
    return static_cast<RectTransform&>(world.CreateGameObject<RectTransform>(name, parent).GetTransform());
}

struct Layout {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

// Sets all five fields, so a child reused for several cases keeps nothing from the previous one.
void Apply(RectTransform& rect, const Layout& layout) {
    rect.SetAnchorMin(layout.anchorMin);
    rect.SetAnchorMax(layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetAnchoredPosition(layout.anchoredPosition);
    rect.SetSizeDelta(layout.sizeDelta);
}

// A 400 by 200 parent centred on the origin, so its corners are (-200, -100) and (200, 100).
class RectLayout : public ::testing::Test {
protected:
    World world;
    // Members are initialised in declaration order: the child needs the parent, and both need the
    // world.
    RectTransform& parent = MakeRect(world, "parent");
    RectTransform& child = MakeRect(world, "child", &parent);

    void SetUp() override { parent.SetSizeDelta({400, 200}); }
};

TEST_F(RectLayout, AnchorPresetsPlaceTheRectangleInItsParent) {
    struct Case {
        const char* name;
        Layout layout;
        glm::vec2 size, bottomLeft, topRight, offsetMin, offsetMax;
    };
    // Top left: the anchor is the parent's corner (-200, 100), the pivot lands at (-195, 95) and
    // the 50 by 40 box reaches down to y 55. Where the anchors differ, the size is their distance
    // plus the size delta, and the pivot picks the point between them. Lopsided: 400 - 100 = 300
    // wide, pivot at -200 + 0.25 * 400 + 10 = -90, left edge at -90 - 0.25 * 300 = -165.
    const Case cases[] = {
        {"middle centre",
         {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {50, 40}},
         {50, 40},
         {-15, 0},
         {35, 40},
         {-15, 0},
         {35, 40}},
        {"top left",
         {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 40}},
         {50, 40},
         {-195, 55},
         {-145, 95},
         {5, -45},
         {55, -5}},
        {"top right",
         {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 40}},
         {50, 40},
         {145, 55},
         {195, 95},
         {-55, -45},
         {-5, -5}},
        {"bottom left",
         {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 40}},
         {50, 40},
         {-195, -95},
         {-145, -55},
         {5, 5},
         {55, 45}},
        {"bottom right",
         {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 40}},
         {50, 40},
         {145, -95},
         {195, -55},
         {-55, 5},
         {-5, 45}},
        {"top centre, pivot off the anchor",
         {{.5f, 1}, {.5f, 1}, {.5f, .5f}, {0, -30}, {100, 20}},
         {100, 20},
         {-50, 60},
         {50, 80},
         {-50, -40},
         {50, -20}},
        {"full stretch with insets",
         {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}},
         {380, 190},
         {-190, -95},
         {190, 95},
         {10, 5},
         {-10, -5}},
        {"stretched along the top",
         {{0, 1}, {1, 1}, {.5f, 1}, {0, -20}, {-40, 80}},
         {360, 80},
         {-180, 0},
         {180, 80},
         {20, -100},
         {-20, -20}},
        {"stretched up the left side",
         {{0, 0}, {0, 1}, {0, .5f}, {30, 0}, {60, -20}},
         {60, 180},
         {-170, -90},
         {-110, 90},
         {30, 10},
         {90, -10}},
        {"stretched across the middle, lopsided",
         {{0, .5f}, {1, .5f}, {.25f, .5f}, {10, 0}, {-100, 50}},
         {300, 50},
         {-165, -25},
         {135, 25},
         {35, -25},
         {-65, 25}},
    };
    for (const Case& c : cases) {
        Apply(child, c.layout);
        // Corners run clockwise from the bottom left. The parent is unscaled at the origin, so
        // world coordinates and those local to the parent agree.
        const auto corners = child.WorldCorners();
        ExpectNear(child.Size(), c.size, std::string(c.name) + " size");
        ExpectNear(glm::vec2(corners[0]), c.bottomLeft, std::string(c.name) + " bottom left");
        ExpectNear(glm::vec2(corners[1]), {c.bottomLeft.x, c.topRight.y}, std::string(c.name) + " top left");
        ExpectNear(glm::vec2(corners[2]), c.topRight, std::string(c.name) + " top right");
        ExpectNear(glm::vec2(corners[3]), {c.topRight.x, c.bottomLeft.y},
                   std::string(c.name) + " bottom right");
        // Offsets are the corners measured from their anchors: the lopsided case's left edge gives
        // -165 - (-200) = 35.
        ExpectNear(child.OffsetMin(), c.offsetMin, std::string(c.name) + " offset min");
        ExpectNear(child.OffsetMax(), c.offsetMax, std::string(c.name) + " offset max");
    }
}

TEST_F(RectLayout, SettingOneOffsetKeepsTheOtherCorner) {
    // The box starts out from (-190, -95) to (190, 95). Moving one corner alone takes a new size
    // and a new anchored position together, and the uneven pivot makes the share differ between x
    // and y.
    Apply(child, {{0, 0}, {1, 1}, {.3f, .7f}, {4, -2}, {-20, -10}});
    const glm::vec2 topRight = glm::vec2(child.WorldCorners()[2]);
    child.SetOffsetMin({25, 15});
    ExpectNear(child.OffsetMin(), {25, 15}, "offset min");
    ExpectNear(glm::vec2(child.WorldCorners()[2]), topRight, "top right kept");
    // The lower left anchor is the parent's corner, so this is -200 + 25 and -100 + 15.
    ExpectNear(glm::vec2(child.WorldCorners()[0]), {-175, -85}, "bottom left moved");
    const glm::vec2 bottomLeft = glm::vec2(child.WorldCorners()[0]);
    child.SetOffsetMax({-50, -60});
    ExpectNear(child.OffsetMax(), {-50, -60}, "offset max");
    ExpectNear(glm::vec2(child.WorldCorners()[0]), bottomLeft, "bottom left kept");
    ExpectNear(glm::vec2(child.WorldCorners()[2]), {150, 40}, "top right moved");
}

TEST_F(RectLayout, LaysOutAgainOnlyWhenItOrAParentChanged) {
    Apply(child, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    RectTransform& grandchild = MakeRect(world, "grandchild", &child);
    Apply(grandchild, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
    ExpectNear(glm::vec2(grandchild.Position()), {200, 100}, "in the corner");
    const auto version = grandchild.Version();
    // Reading the version must not itself count as a change.
    EXPECT_EQ(grandchild.Version(), version);
    // A sibling's change leaves it alone; the grandparent's resize carries down two levels.
    MakeRect(world, "sibling", &parent).SetSizeDelta({1, 1});
    EXPECT_EQ(grandchild.Version(), version);
    parent.SetSizeDelta({600, 300});
    ExpectNear(glm::vec2(grandchild.Position()), {300, 150}, "follows the resize");
    EXPECT_NE(grandchild.Version(), version);
    // Scale and position of the parent carry into world space as usual.
    parent.SetLocalScale({2, 2, 1});
    parent.SetLocalPosition({100, 50, 0});
    // Before the scale the corner is at (290, 140), ten units in from the parent's new corner.
    ExpectNear(glm::vec2(grandchild.WorldCorners()[0]), {100 + 2 * 290, 50 + 2 * 140}, "scaled");
}

TEST_F(RectLayout, WritesThroughThePlainTransformMoveTheAnchoredPosition) {
    Apply(child, {{1, 0}, {1, 0}, {.5f, .5f}, {-50, 50}, {20, 20}});
    // A reference to the base class, so the write takes the route of code that knows nothing of
    // rectangles.
    engine::Transform& plain = child;
    plain.SetLocalPosition({0, 0, 7});
    ExpectNear(child.AnchoredPosition(), {-200, 100}, "from the anchor at (200, -100)");
    EXPECT_EQ(child.LocalPosition().z, 7);

    // A parent change that keeps the world placement keeps it for a rectangle too.
    RectTransform& other = MakeRect(world, "other");
    other.SetSizeDelta({100, 100});
    other.SetLocalPosition({30, 40, 0});
    const glm::vec3 before = child.Position();
    child.SetParent(&other, true);
    ExpectNear(glm::vec2(child.Position()), glm::vec2(before), "world placement kept");
    // ... and then it follows its new parent's anchors.
    other.SetSizeDelta({200, 100});
    // The parent grows by 50 on either side of its centre, and the child is anchored to its right
    // edge.
    ExpectNear(glm::vec2(child.Position()), glm::vec2(before) + glm::vec2(50, 0), "follows the new parent");

    // Tweens of the local position go through the plain transform as well.
    engine::Tweens::LocalMoveY(child, 25.0f, 0.5f);
    world.Run(40);
    EXPECT_NEAR(child.LocalPosition().y, 25.0f, 1e-4f);
    EXPECT_NEAR(child.AnchoredPosition().y, 25.0f - (-50.0f), 1e-3f) << "anchor at the bottom edge, y -50";
}

TEST_F(RectLayout, CopiesAndContentFilesArePlacedByTheirFields) {
    Apply(child, {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 40}});
    engine::GameObject& copy = world.Clone(child.GetGameObject(), &parent);
    ExpectNear(glm::vec2(static_cast<RectTransform&>(copy.GetTransform()).WorldCorners()[0]), {-195, 55},
               "copy");

    topple::test::TempFolder folder;
    // The folder is declared first so that it outlives the world that reads from it.
    World fromFile{engine::WorldSettings{.contentDir = folder.Path()}};
    // The 999s must lose to the anchored position, while the 3 is kept as depth. The badge's pivot
    // is its top right corner, ten units in from the panel's at (200, 100).
    folder.Write("resources/Panel.json", R"({
      "name": "Panel", "transform": "RectTransform", "transformFields": {"SizeDelta": [400, 200]},
      "children": [{"name": "Badge", "transform": "RectTransform", "position": [999, 999, 3],
                    "transformFields": {"AnchorMin": [1, 1], "AnchorMax": [1, 1], "Pivot": [1, 1],
                                        "AnchoredPosition": [-10, -10], "SizeDelta": [40, 40]}}]})");
    // In place before the load so that it catches errors from loading and from cloning.
    engine::LogCapture log;
    engine::GameObject* panel = fromFile.Resources().Load("Panel");
    ASSERT_NE(panel, nullptr);
    engine::GameObject& live = fromFile.Clone(*panel);
    auto& badge = static_cast<RectTransform&>(*live.GetTransform().Find("Badge"));
    ExpectNear(glm::vec2(badge.WorldCorners()[2]), {190, 90}, "from the file");
    EXPECT_EQ(badge.LocalPosition().z, 3) << "z comes from the position";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(Canvas, FitsTheScreenScaledFromTheReferenceResolution) {
    struct Case {
        int width, height;
        float match, scale;
    };
    // The scale blends width / 1080 with height / 1920. Match 0 takes the width and 1 the height:
    // 2400 / 1920 = 1.25. At 0.5 the ratios 2 and 1 give the square root of 2, a geometric blend,
    // where a plain average would give 1.5.
    const Case cases[] = {
        {1080, 1920, 0, 1},
        {540, 960, 0, 0.5f},
        {1080, 2400, 0, 1},
        {1080, 2400, 1, 1.25f},
        {2160, 1920, .5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        World world;
        engine::GameObject& object = world.CreateGameObject<RectTransform>("Canvas");
        auto& canvas = object.AddComponent<engine::ui::Canvas>();
        canvas.SetMatchWidthOrHeight(c.match);
        // Sizes the root rectangle and sets the scale factor, so it comes before either is read.
        canvas.Prepare({c.width, c.height, 0});
        const auto corners = canvas.Rect()->WorldCorners();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height;
        ExpectNear(glm::vec2(corners[0]), {0, 0}, "bottom left at the screen's");
        ExpectNear(glm::vec2(corners[2]), {c.width, c.height}, "top right at the screen's");
        ExpectNear(canvas.Rect()->Size(), glm::vec2(c.width, c.height) / c.scale, "size in canvas units");
    }
}

} // namespace
