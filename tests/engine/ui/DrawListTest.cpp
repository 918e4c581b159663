/*
 * Checks what a canvas turns its tree of UI objects into: a flat list of items in drawing order,
 * with corners in screen pixels, colour, clip index and sprite part. A test builds elements under
 * the canvas, calls Prepare with a screen, and then looks items up in the draw list by their
 * objects' names. Prepare has to run before the list is read. Its result says whether the list was
 * rebuilt, which the second test checks after a series of changes and after frames without one.
 */
#include "engine/ui/DrawList.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/support/ExpectNear.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::ui::DrawItem;
using engine::ui::RectTransform;

using topple::test::ExpectNear;

// A canvas on a 540 by 960 screen: half the reference size, so canvas units are half pixels.
class DrawListTest : public ::testing::Test {
protected:
    static constexpr engine::ScreenInfo kScreen{540, 960, 0};

    // Position and size are in canvas units. Without a parent the element goes under the canvas,
    // and the cast holds because the object is created with a RectTransform.
    GameObject& Element(const std::string& name, glm::vec2 position, glm::vec2 size,
                        engine::Transform* parent = nullptr) {
        GameObject& object = world.CreateGameObject<RectTransform>(
            name, parent != nullptr ? parent : &canvasObject.GetTransform());
        auto& rect = static_cast<RectTransform&>(object.GetTransform());
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const DrawItem& item : canvas.GetDrawList().Items()) {
            names.push_back(item.graphic->GetGameObject().Name());
        }
        return names;
    }
    const DrawItem& Item(const std::string& name) const {
        for (const DrawItem& item : canvas.GetDrawList().Items()) {
            if (item.graphic->GetGameObject().Name() == name) {
                return item;
            }
        }
        // The function has to return a reference even after the failure is recorded, so the list
        // must hold at least one item.
        ADD_FAILURE() << name;
        return canvas.GetDrawList().Items().front();
    }

    engine::World world;
    GameObject& canvasObject = world.CreateGameObject<RectTransform>("Canvas");
    engine::ui::Canvas& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
};

TEST_F(DrawListTest, ItemsComeInTreeOrderWithScreenCornersGroupAlphaFillAndClips) {
    GameObject& panel = Element("Panel", {0, 0}, {800, 1200});
    panel.AddComponent<engine::ui::Image>().SetColor({1, 1, 1, 0.8f});
    panel.AddComponent<engine::ui::CanvasGroup>().SetAlpha(0.5f);
    panel.AddComponent<engine::ui::RectMask>();
    GameObject& bar = Element("Bar", {0, -400}, {600, 40}, &panel.GetTransform());
    auto& fill = bar.AddComponent<engine::ui::Image>();
    fill.SetImageType(engine::ui::ImageType::Filled);
    fill.SetFillAmount(0.25f);
    // Centred at (420, 730) in pixels and 200 wide, it spans 320 to 520 by 630 to 830 and sticks
    // out of the panel at the right and the top.
    GameObject& inner = Element("Inner", {300, 500}, {400, 400}, &panel.GetTransform());
    inner.AddComponent<engine::ui::RectMask>();
    inner.AddComponent<engine::ui::Text>().SetText("Hi");
    Element("Backdrop", {0, 0}, {1080, 1920}).AddComponent<engine::ui::Image>();
    // Child 0 is the panel and child 1 the backdrop. Moving the one created last to the front
    // shows that tree order, not creation order, decides.
    canvasObject.GetTransform().GetChild(1)->SetAsFirstSibling();

    EXPECT_TRUE(canvas.Prepare(kScreen));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Backdrop", "Panel", "Bar", "Inner"}));
    // The panel: 800 by 1200 canvas units in the middle, 400 by 600 pixels.
    const DrawItem& panelItem = Item("Panel");
    ExpectNear(panelItem.corners[0], {70, 180}, "panel bottom left");
    ExpectNear(panelItem.corners[2], {470, 780}, "panel top right");
    EXPECT_FLOAT_EQ(panelItem.color.a, 0.4f) << "its own alpha times its group's";
    EXPECT_EQ(panelItem.clip, 0) << "a mask clips its own object too";
    // A quarter of the bar, from its left edge, and that quarter of the sprite.
    const DrawItem& barItem = Item("Bar");
    EXPECT_FLOAT_EQ(barItem.color.a, 0.5f);
    ExpectNear(barItem.corners[0], {270 - 150, 480 - 200 - 10}, "bar bottom left");
    // The full bar is 300 pixels wide, so a quarter is 75.
    ExpectNear(barItem.corners[2], {270 - 150 + 75, 480 - 200 + 10}, "bar filled to a quarter");
    ExpectNear(barItem.uvMax, {0.25f, 1}, "sprite part");
    // Stays in canvas units and ignores the fill.
    ExpectNear(barItem.rectSize, {600, 40}, "the whole rectangle");
    // The inner mask's clip is its box cut by the panel's.
    const DrawItem& innerItem = Item("Inner");
    // Clip 0 is the panel's. This is an ASSERT because the next line indexes the clips.
    ASSERT_EQ(innerItem.clip, 1);
    const auto& clip = canvas.GetDrawList().Clips()[1];
    ExpectNear(clip.min, {320, 630}, "inner clip min");
    ExpectNear(clip.max, {470, 780}, "inner clip max, cut by the panel");
    // A glyph's pen maps onto the screen through the item's axes.
    const auto& glyph = static_cast<const engine::ui::Text*>(innerItem.graphic)->Glyphs().front();
    const glm::vec2 onScreen =
        innerItem.origin + glyph.pen.x * innerItem.axisX + glyph.pen.y * innerItem.axisY;
    // Pens are relative to the centre of the rectangle, at (420, 730) on the screen, and one
    // canvas unit is half a pixel.
    EXPECT_NEAR(onScreen.x, 270 + 150 + glyph.pen.x * 0.5f, 1e-3f);
    EXPECT_NEAR(onScreen.y, 480 + 250 + glyph.pen.y * 0.5f, 1e-3f);
}

TEST_F(DrawListTest, AFrameWhereNothingChangedKeepsTheList) {
    std::vector<GameObject*> widgets;
    for (int i = 0; i < 5; ++i) {
        widgets.push_back(&Element("W" + std::to_string(i), {i * 100.0f, 0}, {80, 80}));
        widgets.back()->AddComponent<engine::ui::Image>();
    }
    ASSERT_TRUE(canvas.Prepare(kScreen));
    const auto version = canvas.GetDrawList().Version();
    EXPECT_FALSE(canvas.Prepare(kScreen));
    EXPECT_EQ(canvas.GetDrawList().Version(), version);

    struct Change {
        const char* what;
        std::function<void()> apply;
        std::vector<std::string> order;
    };
    auto rect = [&](int i) -> RectTransform& {
        return static_cast<RectTransform&>(widgets[i]->GetTransform());
    };
    // The changes add up: the order in a row includes the effects of those before it, so what a
    // row expects depends on its place.
    const Change changes[] = {
        {"moved",
         [&] {
             rect(2).SetAnchoredPosition({200, 50});
         },
         {"W0", "W1", "W2", "W3", "W4"}},
        {"recoloured",
         [&] {
             widgets[1]->GetComponent<engine::ui::Image>()->SetColor({1, 0, 0, 1});
         },
         {"W0", "W1", "W2", "W3", "W4"}},
        {"brought to the top", [&] { rect(0).SetAsLastSibling(); }, {"W1", "W2", "W3", "W4", "W0"}},
        {"hidden", [&] { widgets[3]->SetActive(false); }, {"W1", "W2", "W4", "W0"}},
        {"its image switched off",
         [&] { widgets[4]->GetComponent<engine::ui::Image>()->SetEnabled(false); },
         {"W1", "W2", "W0"}},
        {"the screen turned", [] {}, {"W1", "W2", "W0"}},
    };
    engine::ScreenInfo screen = kScreen;
    for (const Change& change : changes) {
        change.apply();
        // The screen is chosen by this text, so it has to match the row's name exactly.
        if (std::string(change.what) == "the screen turned") {
            screen = {960, 540, 0};
        }
        EXPECT_TRUE(canvas.Prepare(screen)) << change.what;
        EXPECT_EQ(Names(), change.order) << change.what;
        // A second call with the same screen finds nothing to do, so the first one took the change
        // in completely.
        EXPECT_FALSE(canvas.Prepare(screen)) << change.what << ", then nothing";
    }
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 960.0f / 1080.0f) << "matched to the width";
    // The element is 80 by 80 around (200, 50), so its corner is (160, 10) canvas units from the
    // screen's centre, about (142, 9) pixels.
    ExpectNear(Item("W2").corners[0],
               glm::vec2(480, 270) + (glm::vec2(200, 50) - 40.0f) * canvas.ScaleFactor(), "moved and turned");
    EXPECT_EQ(Item("W1").color, engine::Color(1, 0, 0, 1));
}

} // namespace
