/*
 * Checks small layout helpers by their effect on real transforms in a World: rectangles stretched
 * to a parent, children found by name, screen points turned into canvas units, a list scrolled to
 * its ends and atlases reached through the scene's AtlasMgr. Stretched and scrolled rectangles are
 * judged by their world corners too, so anchors, pivot and offsets are tested together and not
 * just as stored numbers. No World is shared between tests.
 */
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/AtlasMgr.h"
#include "ui/SceneObjectUtils.h"
#include "ui/ScrollRectExtension.h"
#include "ui/ZorRectTransform.h"

#include <gtest/gtest.h>

namespace {

using engine::World;
using engine::ui::RectTransform;
using Zor::UI::ZorRectStretch;
using Zor::UI::ZorRectTransform;
using Zor::Utils::SceneObjectUtils;

RectTransform& MakeRect(World& world, const std::string& name, engine::Transform* parent = nullptr) {
    // The cast holds because the template argument makes the object's transform a RectTransform;
    // drop the argument and it no longer does.
    return static_cast<RectTransform&>(world.CreateGameObject<RectTransform>(name, parent).GetTransform());
}

void ExpectNear(const glm::vec2& actual, const glm::vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(ZorRectTransform, EachStretchKindSetsAnchorsPivotAndEdges) {
    struct Case {
        ZorRectStretch kind;
        glm::vec2 anchorMin, anchorMax, pivot;
        // In a 400 by 200 parent centred on the origin.
        glm::vec2 bottomLeft, topRight;
    };
    // Numbers (10, -20, 30, 80) and a pivot that starts at (0.25, 0.75).
    const Case cases[] = {
        // Insets 10 and 30, 80 tall, the pivot 20 below the top edge.
        {ZorRectStretch::HorizontalTop, {0, 1}, {1, 1}, {.25f, 1}, {-190, 0}, {170, 80}},
        {ZorRectStretch::HorizontalCenter, {0, .5f}, {1, .5f}, {.25f, .5f}, {-190, -60}, {170, 20}},
        {ZorRectStretch::HorizontalBottom, {0, 0}, {1, 0}, {.25f, 0}, {-190, -120}, {170, -40}},
        // 30 wide, the pivot 10 right of the anchor line, insets -20 at the top and 80 at the bottom.
        {ZorRectStretch::VerticalLeft, {0, 0}, {0, 1}, {0, .75f}, {-190, -20}, {-160, 120}},
        {ZorRectStretch::VerticalCenter, {.5f, 0}, {.5f, 1}, {.5f, .75f}, {-5, -20}, {25, 120}},
        {ZorRectStretch::VerticalRight, {1, 0}, {1, 1}, {1, .75f}, {180, -20}, {210, 120}},
        // Insets: left 10, top -20, right 30, bottom 80; the pivot is never moved.
        {ZorRectStretch::FullStretch, {0, 0}, {1, 1}, {.25f, .75f}, {-190, -20}, {170, 120}},
    };
    for (const Case& c : cases) {
        World world;
        RectTransform& parent = MakeRect(world, "parent");
        parent.SetSizeDelta({400, 200});
        RectTransform& rect = MakeRect(world, "rect", &parent);
        // A pivot that is none of 0, 0.5 and 1 on either axis shows which axis each kind rewrites
        // and which it leaves.
        rect.SetPivot({.25f, .75f});
        // The kind decides what the last two numbers mean. Horizontal kinds read 30 as the right
        // inset and 80 as the height; vertical kinds read 30 as the width and 80 as the bottom
        // inset; FullStretch reads both as insets. For HorizontalCenter the pivot goes to 0 - 20 =
        // -20, and half of 80 either way gives -60 and 20.
        ZorRectTransform::Stretch(rect, c.kind, 10, -20, 30, 80, true);
        const std::string what = std::to_string(static_cast<int>(c.kind));
        ExpectNear(rect.AnchorMin(), c.anchorMin, what + " anchor min");
        ExpectNear(rect.AnchorMax(), c.anchorMax, what + " anchor max");
        ExpectNear(rect.Pivot(), c.pivot, what + " pivot");
        // Corner 0 is the bottom left and corner 2 the top right.
        ExpectNear(glm::vec2(rect.WorldCorners()[0]), c.bottomLeft, what + " bottom left");
        ExpectNear(glm::vec2(rect.WorldCorners()[2]), c.topRight, what + " top right");
    }
}

TEST(ZorRectTransform, WithoutPivotAdjustmentOrWithAnUnknownKindThePivotStays) {
    World world;
    RectTransform& parent = MakeRect(world, "parent");
    parent.SetSizeDelta({400, 200});
    RectTransform& rect = MakeRect(world, "rect", &parent);
    rect.SetPivot({.25f, .75f});
    ZorRectTransform::Stretch(rect, ZorRectStretch::HorizontalTop, 10, -20, 30, 80, false);
    ExpectNear(rect.Pivot(), {.25f, .75f}, "pivot kept");
    ExpectNear(glm::vec2(rect.WorldCorners()[2]), {170, 100}, "pivot a quarter of 80 below the line less 20");

    const glm::vec2 anchorMin = rect.AnchorMin();
    const glm::vec2 offsetMin = rect.OffsetMin();
    const glm::vec2 offsetMax = rect.OffsetMax();
    // The numbers differ from the first call's, so applying them would show in the offsets
    // compared below.
    ZorRectTransform::Stretch(rect, static_cast<ZorRectStretch>(7), 1, 2, 3, 4, true);
    EXPECT_EQ(rect.AnchorMin(), anchorMin);
    EXPECT_EQ(rect.OffsetMin(), offsetMin);
    EXPECT_EQ(rect.OffsetMax(), offsetMax);
    EXPECT_EQ(rect.Pivot(), glm::vec2(.25f, .75f));
}

TEST(SceneObjectUtils, FindChildTriesEachLevelsNamesBeforeGoingDeeper) {
    World world;
    engine::GameObject& root = world.CreateGameObject("root");
    engine::Transform& a = world.CreateGameObject("A", &root.GetTransform()).GetTransform();
    engine::Transform& a1 = world.CreateGameObject("A1", &a).GetTransform();
    engine::GameObject& deep = world.CreateGameObject("target", &a1);
    engine::Transform& b = world.CreateGameObject("B", &root.GetTransform()).GetTransform();
    engine::GameObject& underB = world.CreateGameObject("target", &b);
    EXPECT_EQ(SceneObjectUtils::FindChild(root, "target"), &deep) << "A's whole subtree comes before B's";
    // Made last, so in child order it comes after A and B. A plain depth-first search would still
    // return deep; the names of one level have to be tested before any child is entered.
    engine::GameObject& direct = world.CreateGameObject("target", &root.GetTransform());
    EXPECT_EQ(SceneObjectUtils::FindChild(root, "target"), &direct) << "a direct child comes first";
    EXPECT_EQ(SceneObjectUtils::FindChild(root, "root"), nullptr) << "the root never matches";
    EXPECT_EQ(SceneObjectUtils::FindChild(root, "Target"), nullptr);
    EXPECT_EQ(SceneObjectUtils::GetChildComponent<engine::Transform>(b.GetGameObject(), "target"),
              &underB.GetTransform());

    world.CreateGameObject("A2", &root.GetTransform());
    // Case matters as well as depth: target is a direct child too, but its a is small.
    const auto found = SceneObjectUtils::FindChildContainName(root, "A");
    ASSERT_EQ(found.size(), 2u) << "A1 is a grandchild";
    EXPECT_EQ(found[0]->Name(), "A");
    EXPECT_EQ(found[1]->Name(), "A2");
    EXPECT_TRUE(SceneObjectUtils::FindChildContainName(root, "Z").empty());
}

TEST(SceneObjectUtils, ScreenPositionsBecomeUnitsOfA1280WideCanvas) {
    World world; // a headless screen: 1080 by 1920
    struct Case {
        glm::vec2 input;
        glm::vec3 output;
    };
    // Offsets from the centre (540, 960) are rounded to whole pixels and then scaled: x 1080 gives
    // 540 * 1280 / 1080 = 640. Rounding after the scaling would give whole units, but 2 px must
    // come out as about 2.37.
    const float unit = 1280.0f / 1080.0f;
    const Case cases[] = {
        {{540, 960}, {0, 0, 0}},
        {{1080, 960}, {640, 0, 0}},
        {{0, 0}, {-640, -960 * unit, 0}},
        {{540.5f, 961.5f}, {0, 2 * unit, 0}}, // halves to the even neighbour
        {{541.5f, 959.5f}, {2 * unit, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 position = SceneObjectUtils::InputToWorldPosition(c.input);
        EXPECT_NEAR(position.x, c.output.x, 1e-3f) << c.input.x;
        EXPECT_NEAR(position.y, c.output.y, 1e-3f) << c.input.y;
        EXPECT_EQ(position.z, 0.0f);
    }
    engine::GameObject& screen = world.CreateGameObject<RectTransform>("screen");
    SceneObjectUtils::FitScreen(screen);
    EXPECT_EQ(static_cast<RectTransform&>(screen.GetTransform()).SizeDelta(),
              glm::vec2(1280.0f, 1280.0f / 1080.0f * 1920.0f));
}

TEST(ScrollRectExtension, ScrollsTheContentToEitherEnd) {
    World world;
    RectTransform& view = MakeRect(world, "view");
    view.SetSizeDelta({300, 200});
    RectTransform& content = MakeRect(world, "content", &view);
    content.SetSizeDelta({300, 500});
    auto& scroll = view.GetGameObject().AddComponent<engine::ui::ScrollRect>();
    scroll.SetContent(&content);

    // The content is 300 taller than the view, and that is the whole travel: position 1 aligns the
    // tops at y 100, position 0 the bottoms at -100.
    ScrollRectExtension::ScrollToTop(scroll);
    EXPECT_NEAR(content.WorldCorners()[1].y, 100.0f, 1e-3f) << "tops aligned";
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-5f);
    ScrollRectExtension::ScrollToBottom(scroll);
    EXPECT_NEAR(content.WorldCorners()[0].y, -100.0f, 1e-3f) << "bottoms aligned";
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-5f);
    scroll.SetVerticalNormalizedPosition(0.25f);
    // A quarter of the travel, 75, hangs below the view, so the content's bottom is at -175.
    EXPECT_NEAR(content.WorldCorners()[0].y, -100.0f - 0.25f * 300.0f, 1e-3f);
}

TEST(AtlasMgr, IsFoundInTheSceneAndReadsItsAtlases) {
    // TOPPLE_SOURCE_DIR has to be a string literal, since it is joined to the path at compile
    // time. The test reads the project's own content, so it depends on a UI atlas there with a
    // sprite named Coin.
    World world{engine::WorldSettings{.contentDir = TOPPLE_SOURCE_DIR "/content"}};
    EXPECT_EQ(AtlasMgr::Instance(), nullptr);
    auto& atlases = world.CreateGameObject("Atlases").AddComponent<AtlasMgr>();
    atlases.FlagAtlas = "UI";
    EXPECT_EQ(AtlasMgr::Instance(), &atlases);
    ASSERT_NE(atlases.GetFlagAtlas(), nullptr);
    EXPECT_NE(atlases.GetFlagAtlas()->Find("Coin"), nullptr);
    // No name was set for the rank icons, so their getter returns null.
    EXPECT_EQ(atlases.GetRankIconAtlas(), nullptr);
}

} // namespace
