#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Pixels.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using engine::GameObject;
using engine::ui::RectTransform;
using topple::test::Rgb;

// A 12 pixel "Button" picture: a red ring 4 pixels wide round a green middle, so that a sliced
// image shows red edges of its border's size and a green middle however large it is.
std::filesystem::path WriteButtonPicture() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("topple_ui_window_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    engine::Image picture(12, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool ring = x < 4 || y < 4 || x >= 8 || y >= 8;
            std::uint8_t* p = &picture.Pixels()[(static_cast<std::size_t>(y) * 12 + x) * 4];
            p[0] = ring ? 220 : 30;
            p[1] = ring ? 30 : 200;
            p[2] = 30;
            p[3] = 255;
        }
    }
    std::string error;
    EXPECT_TRUE(picture.WritePng(folder / "UI.png", true, error)) << error;
    std::ofstream(folder / "UI.rects.json")
        << R"({"width": 12, "height": 12, "sprites": {"Button": {"x": 0, "y": 0, "w": 12, "h": 12}}})";
    return folder;
}

class WindowUi : public ::testing::Test {
protected:
    // An element on the canvas (1080 by 1920 units on the 540 by 960 window: two units a pixel),
    // placed by its centre from the canvas's centre.
    GameObject& Element(const char* name, glm::vec2 centre, glm::vec2 size, engine::Transform* parent) {
        GameObject& object = world->CreateGameObject<RectTransform>(name, parent);
        auto& rect = static_cast<RectTransform&>(object.GetTransform());
        rect.SetAnchoredPosition(centre);
        rect.SetSizeDelta(size);
        return object;
    }

    topple::test::XvfbDisplay display;
    std::unique_ptr<engine::GlfwPlatform> window;
    std::unique_ptr<engine::World> world;
};

TEST_F(WindowUi, PanelsSlicedSpritesFillsGroupsMasksAndTextDrawOverTheScene) {
    TOPPLE_REQUIRE_DISPLAY(display);
    std::string error;
    window = engine::GlfwPlatform::Open(engine::WindowSettings{}, error);
    ASSERT_NE(window, nullptr) << error;
    engine::WorldSettings settings;
    settings.contentDir = topple::test::ContentDir();
    world = std::make_unique<engine::World>(settings);
    ASSERT_TRUE(world->LoadSceneNow("RenderTest"));
    world->GetSystem<engine::InputSystem>().Attach(window->CreateInput());
    auto& render = world->GetSystem<engine::RenderSystem>();
    render.Attach(*window, settings.contentDir);
    const std::filesystem::path pictures = WriteButtonPicture();
    world->GetSystem<engine::UiPass>().SetPictureFolders({pictures});

    GameObject& canvasObject = world->CreateGameObject<RectTransform>("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    engine::Transform* canvas = &canvasObject.GetTransform();
    // Upper panel (pixels 120..420 by 125..275 from the top): plain magenta, a white half-opacity
    // child on its left, a quarter fill on its right, and a line of white text in the middle.
    GameObject& panel = Element("Panel", {0, 560}, {600, 300}, canvas);
    panel.AddComponent<engine::ui::Image>().SetColor({0.8f, 0.15f, 0.6f, 1});
    GameObject& faded = Element("Faded", {-200, 0}, {100, 200}, &panel.GetTransform());
    faded.AddComponent<engine::ui::Image>().SetColor(engine::Color::White());
    faded.AddComponent<engine::ui::CanvasGroup>().SetAlpha(0.5f);
    GameObject& bar = Element("Bar", {200, 0}, {160, 200}, &panel.GetTransform());
    auto& fill = bar.AddComponent<engine::ui::Image>();
    fill.SetColor({0.1f, 0.1f, 0.9f, 1});
    fill.SetImageType(engine::ui::ImageType::Filled);
    fill.SetFillAmount(0.25f);
    GameObject& label = Element("Label", {0, 0}, {240, 120}, &panel.GetTransform());
    auto& text = label.AddComponent<engine::ui::Text>();
    text.SetText("Ab 12");
    text.SetFontSize(64);
    text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    text.SetColor(engine::Color::White());
    // Lower: a sliced button (pixels 120..420 by 630..730), and a mask (pixels 220..320 by
    // 780..880) holding a yellow image twice its size.
    GameObject& button = Element("Button", {0, -400}, {600, 200}, canvas);
    auto& sliced = button.AddComponent<engine::ui::Image>();
    sliced.SetSpriteName("Button");
    sliced.SetImageType(engine::ui::ImageType::Sliced);
    GameObject& mask = Element("Mask", {0, -700}, {200, 200}, canvas);
    mask.AddComponent<engine::ui::RectMask>();
    Element("Spill", {0, 0}, {400, 400}, &mask.GetTransform())
        .AddComponent<engine::ui::Image>()
        .SetColor({0.95f, 0.85f, 0.1f, 1});

    const int sceneCalls = [&] {
        int n = 0;
        window->Run([&](float) {
            world->Step(1.0f / 60.0f);
            render.FinishFrame();
            return ++n < 3;
        });
        return render.DrawCalls();
    }();
    const engine::Image frame = render.ReadFrame();
    ASSERT_EQ(frame.Width(), 540);
    using topple::test::MeanColor;
    using topple::test::Near;
    const Rgb magenta{204, 38, 153};
    EXPECT_TRUE(Near(MeanColor(frame, 170, 130, 190, 145), magenta, 6));
    EXPECT_TRUE(Near(MeanColor(frame, 150, 160, 190, 240), {229, 147, 204}, 8));
    // The fill covers the left quarter of the bar (pixels 330..350).
    EXPECT_TRUE(Near(MeanColor(frame, 332, 160, 348, 240), {25, 25, 230}, 8));
    EXPECT_TRUE(Near(MeanColor(frame, 355, 160, 405, 240), magenta, 6));
    // Text: bright pixels inside the label's box, the panel round them.
    int bright = 0;
    for (int y = 170; y < 230; ++y) {
        for (int x = 210; x < 330; ++x) {
            const std::uint8_t* p = frame.At(x, y);
            bright += p[0] > 240 && p[1] > 240 && p[2] > 240 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 300);
    EXPECT_LT(bright, 120 * 60 / 2);
    // The button's border stays 32 pixels wide; the middle stretches.
    EXPECT_TRUE(Near(MeanColor(frame, 122, 640, 140, 720), {220, 30, 30}, 10));
    EXPECT_TRUE(Near(MeanColor(frame, 180, 672, 360, 688), {30, 200, 30}, 10));
    // The mask keeps the spill inside its box.
    EXPECT_TRUE(Near(MeanColor(frame, 225, 785, 315, 875), {242, 217, 25}, 6));
    EXPECT_FALSE(Near(MeanColor(frame, 180, 790, 210, 870), {242, 217, 25}, 40));
    EXPECT_FALSE(Near(MeanColor(frame, 230, 885, 310, 900), {242, 217, 25}, 40));
    // The whole UI is one draw call over the scene's.
    EXPECT_LE(sceneCalls, 40);
    EXPECT_EQ(world->GetSystem<engine::UiPass>().Batch().Runs().size(), 1u);
    std::filesystem::remove_all(pictures);
}

} // namespace
