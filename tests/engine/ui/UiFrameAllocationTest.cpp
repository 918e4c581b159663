// Counts heap allocations of UI frames and pointer routing once the lists have grown.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ui::RectTransform;
using topple::test::AllocationsDuring;

// Ten rows of a panel, an icon, a label, a button and its caption: 50 graphics under a group and a
// mask on a 1080 by 1920 canvas.
class UiFrameAllocations : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& canvas = world.CreateGameObject<RectTransform>("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        RectTransform& list = Rect("List", canvas.GetTransform(), {0, 0}, {1000, 1800});
        list.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
        list.GetGameObject().AddComponent<engine::ui::RectMask>();
        // Row centres run from 800 down to -730 in steps of 170; with a height of 150 that leaves
        // gaps of 20 and keeps every row inside the 1800-high mask.
        for (int i = 0; i < 10; ++i) {
            RectTransform& row = Rect("Row", list, {0, 800.0f - 170.0f * static_cast<float>(i)}, {960, 150});
            row.GetGameObject().AddComponent<engine::ui::Image>();
            Rect("Icon", row, {-400, 0}, {120, 120}).GetGameObject().AddComponent<engine::ui::Image>();
            Rect("Label", row, {-100, 0}, {400, 100})
                .GetGameObject()
                .AddComponent<engine::ui::Text>()
                .SetText("Level " + std::to_string(i + 1));
            RectTransform& button = Rect("Button", row, {300, 0}, {280, 120});
            button.GetGameObject().AddComponent<engine::ui::Image>();
            // All ten buttons share one counter, so the pointer test checks the number of clicks
            // and not which button took them.
            button.GetGameObject().AddComponent<engine::ui::Button>().AddListener([this] { ++clicks; });
            Rect("Caption", button, {0, 0}, {260, 100})
                .GetGameObject()
                .AddComponent<engine::ui::Text>()
                .SetText("Play");
        }
        ui = &world.GetSystem<engine::ui::UiSystem>();
    }
    // Makes a widget under the given parent and records it for MoveAll. The position is relative
    // to that parent.
    RectTransform& Rect(const std::string& name, engine::Transform& parent, glm::vec2 position,
                        glm::vec2 size) {
        auto& rect =
            static_cast<RectTransform&>(world.CreateGameObject<RectTransform>(name, &parent).GetTransform());
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        widgets.push_back(&rect);
        return rect;
    }
    // One frame as the tests count it: the world steps first, then the UI system prepares what the
    // canvases draw.
    void Frame() {
        world.Step(1.0f / 60);
        ui->Prepare();
    }
    // Shifts every recorded widget, the list included. Since positions are relative, nested shifts
    // add up: a caption moves by four times the shift, through its list, row, button and itself.
    void MoveAll(float shift) {
        for (RectTransform* widget : widgets) {
            const glm::vec2 at = widget->AnchoredPosition();
            widget->SetAnchoredPosition({at.x + shift, at.y});
        }
    }

    engine::World world;
    engine::ui::UiSystem* ui = nullptr;
    std::vector<RectTransform*> widgets;
    int clicks = 0;
};

TEST_F(UiFrameAllocations, NoneInFramesWhereNothingOrEverythingMoved) {
    // A still frame and a moved one run before counting, so buffers that grow on first use do so
    // here and not in the measured part.
    Frame();
    MoveAll(1);
    Frame();
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 100; ++i) {
                      Frame();
                  }
              }),
              0);
    // Read after the still frames, so the difference below covers the moving ones only.
    const auto version = world.GetSystem<engine::ui::UiSystem>().Canvases().front()->GetDrawList().Version();
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 100; ++i) {
                      // Alternating signs keep the widgets within 3 units of their start, so
                      // nothing drifts out of the mask over 100 frames.
                      MoveAll(i % 2 == 0 ? 3.0f : -3.0f);
                      Frame();
                  }
              }),
              0);
    EXPECT_EQ(ui->Canvases().front()->GetDrawList().Version(), version + 100)
        << "every moved frame changed the list";
}

TEST_F(UiFrameAllocations, NoneInRoutingThePointerThroughTheScreen) {
    // The canvas centre is (540, 960). The first button lies 300 to the right in a row 800 up,
    // which gives (840, 1760); the sixth row is five steps of 170 lower, at y = 910. These points
    // must change with the layout in SetUp.
    const glm::vec2 firstButton(840, 1760);
    const glm::vec2 sixthButton(840, 1760 - 170 * 5);
    // Moves the pointer over two buttons, then clicks once on the second.
    auto route = [&] {
        ui->ProcessPointer(false, false, false, firstButton);
        ui->ProcessPointer(false, false, false, sixthButton);
        ui->ProcessPointer(true, false, true, sixthButton);
    };
    // Layout has to exist before the pointer can hit anything, and the uncounted route lets the
    // routing lists grow.
    Frame();
    route();
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 100; ++i) {
                      route();
                  }
              }),
              0);
    // One click from the warm-up route and 100 from the counted ones; a lower number would mean
    // the routes missed the button.
    EXPECT_EQ(clicks, 101);
}

} // namespace
