// A frame of a 50-widget UI screen when nothing changed and when every widget moved, and a pointer
// event routed through it, beside plain loops doing the geometry and hit tests by hand.
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

using engine::ui::RectTransform;

constexpr int kRows = 10;

RectTransform& Rect(engine::World& world, const std::string& name, engine::Transform& parent,
                    glm::vec2 position, glm::vec2 size) {
    auto& rect =
        static_cast<RectTransform&>(world.CreateGameObject<RectTransform>(name, &parent).GetTransform());
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Ten rows of five widgets each (a panel, an icon, a label, a button and its label) on a
// 1080 by 1920 canvas, under a group and a mask: 50 graphics.
struct Screen {
    Screen() {
        world.GetSystem<engine::InputSystem>();
        engine::GameObject& canvasObject = world.CreateGameObject<RectTransform>("Canvas");
        canvasObject.AddComponent<engine::ui::Canvas>();
        engine::Transform& canvas = canvasObject.GetTransform();
        RectTransform& list = Rect(world, "List", canvas, {0, 0}, {1000, 1800});
        list.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
        list.GetGameObject().AddComponent<engine::ui::RectMask>();
        for (int i = 0; i < kRows; ++i) {
            const float y = 800.0f - 170.0f * static_cast<float>(i);
            RectTransform& row = Rect(world, "Row", list, {0, y}, {960, 150});
            row.GetGameObject().AddComponent<engine::ui::Image>();
            RectTransform& icon = Rect(world, "Icon", row, {-400, 0}, {120, 120});
            icon.GetGameObject().AddComponent<engine::ui::Image>();
            RectTransform& label = Rect(world, "Label", row, {-100, 0}, {400, 100});
            label.GetGameObject().AddComponent<engine::ui::Text>().SetText("Level " + std::to_string(i + 1));
            RectTransform& button = Rect(world, "Button", row, {300, 0}, {280, 120});
            button.GetGameObject().AddComponent<engine::ui::Image>();
            button.GetGameObject().AddComponent<engine::ui::Button>();
            RectTransform& caption = Rect(world, "Caption", button, {0, 0}, {260, 100});
            auto& text = caption.GetGameObject().AddComponent<engine::ui::Text>();
            text.SetText("Play");
            text.SetRaycastTarget(false);
            for (RectTransform* widget : {&row, &icon, &label, &button, &caption}) {
                widgets.push_back(widget);
                positions.push_back(widget->AnchoredPosition());
            }
        }
        ui = &world.GetSystem<engine::ui::UiSystem>();
        Frame();
    }
    // The UI's share of a frame: its input step, and bringing the lists up for drawing.
    void Frame() {
        ui->ReadInput();
        ui->Prepare();
    }

    engine::World world;
    engine::ui::UiSystem* ui = nullptr;
    std::vector<RectTransform*> widgets;
    std::vector<glm::vec2> positions;
};

void BM_Ui_FrameNothingChanged(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.Frame();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(screen.widgets.size()));
}
BENCHMARK(BM_Ui_FrameNothingChanged);

void BM_Ui_FrameEveryWidgetMoved(benchmark::State& state) {
    Screen screen;
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift == 0.0f ? 3.0f : 0.0f;
        for (std::size_t i = 0; i < screen.widgets.size(); ++i) {
            screen.widgets[i]->SetAnchoredPosition(screen.positions[i] + glm::vec2(shift, 0.0f));
        }
        screen.Frame();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(screen.widgets.size()));
}
BENCHMARK(BM_Ui_FrameEveryWidgetMoved);

// The same work written out by hand: each widget's matrix from its parent's and its corners.
void BM_Peer_50WidgetCornersByHand(benchmark::State& state) {
    struct Widget {
        int parent;
        glm::vec2 position;
        glm::vec2 size;
        glm::mat4 toScreen;
        std::array<glm::vec2, 4> corners;
    };
    std::vector<Widget> widgets;
    for (int i = 0; i < kRows; ++i) {
        const int row = static_cast<int>(widgets.size());
        widgets.push_back({-1, {540, 1760 - 170.0f * static_cast<float>(i)}, {960, 150}, {}, {}});
        widgets.push_back({row, {-400, 0}, {120, 120}, {}, {}});
        widgets.push_back({row, {-100, 0}, {400, 100}, {}, {}});
        widgets.push_back({row, {300, 0}, {280, 120}, {}, {}});
        widgets.push_back({row + 3, {0, 0}, {260, 100}, {}, {}});
    }
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift == 0.0f ? 3.0f : 0.0f;
        for (Widget& w : widgets) {
            glm::mat4 local(1.0f);
            local[3] = glm::vec4(w.position + glm::vec2(shift, 0.0f), 0.0f, 1.0f);
            w.toScreen = w.parent >= 0 ? widgets[static_cast<std::size_t>(w.parent)].toScreen * local : local;
            const glm::vec2 min = -w.size * 0.5f;
            const glm::vec2 max = w.size * 0.5f;
            auto at = [&w](float x, float y) { return glm::vec2(w.toScreen * glm::vec4(x, y, 0.0f, 1.0f)); };
            w.corners = {at(min.x, min.y), at(min.x, max.y), at(max.x, max.y), at(max.x, min.y)};
        }
        benchmark::DoNotOptimize(widgets.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(widgets.size()));
}
BENCHMARK(BM_Peer_50WidgetCornersByHand);

// The pointer goes from one row's button to another's: a raycast through the 50 widgets, then
// exits and enters up both rows.
void BM_Ui_PointerMovedAcrossTheScreen(benchmark::State& state) {
    Screen screen;
    const glm::vec2 first(840, 1760);
    const glm::vec2 second(840, 1760 - 170 * 5);
    bool onFirst = false;
    for (auto _ : state) {
        onFirst = !onFirst;
        screen.ui->ProcessPointer(false, false, false, onFirst ? first : second);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(screen.widgets.size()));
}
BENCHMARK(BM_Ui_PointerMovedAcrossTheScreen);

// A tap on a button in one frame: down, up and click through the same raycast.
void BM_Ui_TapOnAButton(benchmark::State& state) {
    Screen screen;
    int clicks = 0;
    screen.widgets[3]->GetGameObject().GetComponent<engine::ui::Button>()->AddListener(
        [&clicks] { ++clicks; });
    for (auto _ : state) {
        screen.ui->ProcessPointer(true, false, true, {840, 1760});
    }
    benchmark::DoNotOptimize(clicks);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(screen.widgets.size()));
}
BENCHMARK(BM_Ui_TapOnAButton);

// The hit tests alone, by hand: a point against 50 screen-aligned boxes, topmost first.
void BM_Peer_50PointInBoxTests(benchmark::State& state) {
    struct Box {
        glm::vec2 min;
        glm::vec2 max;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < 50; ++i) {
        const glm::vec2 centre(540, 1760 - 34.0f * static_cast<float>(i));
        boxes.push_back({centre - glm::vec2(120), centre + glm::vec2(120)});
    }
    std::vector<int> hits;
    hits.reserve(50);
    bool onFirst = false;
    for (auto _ : state) {
        onFirst = !onFirst;
        const glm::vec2 point = onFirst ? glm::vec2(540, 1760) : glm::vec2(540, 910);
        hits.clear();
        for (int i = 49; i >= 0; --i) {
            const Box& box = boxes[static_cast<std::size_t>(i)];
            if (point.x >= box.min.x && point.y >= box.min.y && point.x <= box.max.x &&
                point.y <= box.max.y) {
                hits.push_back(i);
            }
        }
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Peer_50PointInBoxTests);

} // namespace
