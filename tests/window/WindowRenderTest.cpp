/*
 * Renders small scenes in a real window on a virtual X display and checks the pixels that come
 * out. Each test opens the window, builds a world, attaches the world's render system to the
 * window, steps the world inside the window's loop and then reads the last frame back. That order
 * matters: the render system needs an open window to attach to, and there is no picture to read
 * until a frame has run. Colours are compared as means over small rectangles with a tolerance, or
 * as pixel counts, except where two pictures of the same scene must match exactly.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Gl.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Pixels.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

namespace {

using topple::test::Rgb;

// A loaded scene with input and rendering attached to a window. If the window fails to open, world
// and render stay null, so a test must check render before it uses anything else here.
struct WindowScene {
    // Members are destroyed in reverse order, so the world and its systems go while the window
    // still exists.
    std::unique_ptr<engine::GlfwPlatform> window;
    std::unique_ptr<engine::World> world;
    // Points into the world, which owns it.
    engine::RenderSystem* render = nullptr;

    // A constructor cannot use the ASSERT macros, which return a value-less result, so a failure
    // is recorded with EXPECT and the early return leaves render null for the test to assert on.
    explicit WindowScene(const char* scene) {
        std::string error;
        window = engine::GlfwPlatform::Open(engine::WindowSettings{}, error);
        EXPECT_NE(window, nullptr) << error;
        if (!window) {
            return;
        }
        engine::WorldSettings settings;
        settings.contentDir = topple::test::ContentDir();
        world = std::make_unique<engine::World>(settings);
        EXPECT_TRUE(world->LoadSceneNow(scene));
        world->GetSystem<engine::InputSystem>().Attach(window->CreateInput());
        render = &world->GetSystem<engine::RenderSystem>();
        render->Attach(*window, settings.contentDir);
    }
    // Runs frames through the window's own loop; the last one stays readable.
    void Run(int frames) {
        // The callback returns true while more frames are wanted, so Run(3) steps three times and
        // stops on the third. The step is a fixed 1/60 s whatever delta the window passes, which
        // keeps the picture independent of the machine's speed.
        int n = 0;
        window->Run([&](float) {
            world->Step(1.0f / 60.0f);
            render->FinishFrame();
            return ++n < frames;
        });
    }
};

TEST(WindowRender, ThePortraitWindowShowsTheSceneInThePalette) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    WindowScene scene("RenderTest");
    ASSERT_NE(scene.render, nullptr);
    EXPECT_EQ(scene.window->WindowSize(), (engine::PixelSize{540, 960}));
    EXPECT_EQ(scene.window->GameViewport(), (engine::PixelRect{0, 0, 540, 960}));
    EXPECT_EQ(engine::Screen::Width(), 540);
    scene.Run(3);
    ASSERT_TRUE(scene.render->Drawing());

    const engine::Image frame = scene.render->ReadFrame();
    ASSERT_EQ(frame.Width(), 540);
    ASSERT_EQ(frame.Height(), 960);
    // The sky near the horizon at the top, paper under the avatar, red obstacles, a teal avatar.
    EXPECT_TRUE(topple::test::Near(topple::test::MeanColor(frame, 200, 10, 340, 60), {253, 246, 227}, 12));
    const Rgb paper = topple::test::MeanColor(frame, 200, 860, 340, 900);
    EXPECT_GT(paper.r, 220);
    EXPECT_GT(paper.r, paper.b + 8);
    // 4000 pixels is under one percent of the 518,400 in the frame: enough to prove the colour is
    // there without pinning down shapes.
    EXPECT_GT(topple::test::CountPixels(frame, topple::test::Danger), 4000);
    EXPECT_GT(topple::test::CountPixels(frame, topple::test::Teal), 4000);
    EXPECT_LE(scene.render->DrawCalls(), 40);
}

// The sky is drawn every frame, whatever the frame before left behind.
TEST(WindowRender, TheSkyFadesFromTheHorizonUpward) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    std::string error;
    auto window = engine::GlfwPlatform::Open(engine::WindowSettings{}, error);
    ASSERT_NE(window, nullptr) << error;
    engine::World world;
    world.CreateGameObject("camera").AddComponent<engine::Camera>();
    auto& render = world.GetSystem<engine::RenderSystem>();
    render.Attach(*window, topple::test::ContentDir());
    int frames = 0;
    window->Run([&](float) {
        world.Step(1.0f / 60.0f);
        return ++frames < 3;
    });
    const engine::Image frame = render.ReadFrame();
    // A level camera: the horizon across the middle, the sky's own colour at the top.
    EXPECT_TRUE(topple::test::Near(topple::test::MeanColor(frame, 0, 0, 540, 10), {0x7E, 0xC8, 0xE3}, 24));
    // Row 480 is the middle of 960, so this band straddles the horizon; the next check shows the
    // same colour carrying on down to the bottom edge.
    EXPECT_TRUE(topple::test::Near(topple::test::MeanColor(frame, 0, 470, 540, 490), {0xFD, 0xF6, 0xE3}, 3));
    EXPECT_TRUE(topple::test::Near(topple::test::MeanColor(frame, 0, 900, 540, 960), {0xFD, 0xF6, 0xE3}, 3));
}

// A ground far larger than the fog's reach: its corners lie deep in the fog, its middle near the
// camera shows its own colour.
TEST(WindowRender, FogFollowsTheDistanceOfEachPixelNotOfTheCorners) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    std::string error;
    auto window = engine::GlfwPlatform::Open(engine::WindowSettings{}, error);
    ASSERT_NE(window, nullptr) << error;
    engine::World world;
    engine::GameObject& eye = world.CreateGameObject("camera");
    eye.GetTransform().SetPosition({0, 6, 0});
    eye.GetTransform().SetEulerAngles({70, 0, 0});
    // The camera is 6 units up and pitched 70 degrees down, so its centre ray meets the ground
    // about 6.4 units away (6 / sin 70), well short of 40. The ground's corners are over 280 units
    // off, beyond 120, so fog worked out at the corners and interpolated would tint the middle
    // too.
    eye.AddComponent<engine::Camera>().SetFog(40.0f, 120.0f);
    auto& ground = world.CreateGameObject("ground").AddComponent<engine::MeshRenderer>();
    ground.SetMeshDesc({engine::MeshShape::Plane, {400, 0, 400}});
    ground.SetMaterial({engine::Color::Hex(0x2A9D8F), engine::Color::Clear(), "", 0.0f, false});
    auto& render = world.GetSystem<engine::RenderSystem>();
    render.Attach(*window, topple::test::ContentDir());
    int frames = 0;
    window->Run([&](float) {
        world.Step(1.0f / 60.0f);
        return ++frames < 3;
    });
    const engine::Image frame = render.ReadFrame();
    EXPECT_TRUE(
        topple::test::Near(topple::test::MeanColor(frame, 220, 600, 320, 700), {0x2A, 0x9D, 0x8F}, 6));
}

TEST(WindowRender, AWideWindowLetterboxesThePictureAndTheOverlayDrawsInItsCorner) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    WindowScene scene("RenderTest");
    ASSERT_NE(scene.render, nullptr);
    scene.window->SetWindowSize({1200, 800});
    ASSERT_EQ(scene.window->FramebufferSize(), (engine::PixelSize{1200, 800}));
    // The picture keeps the 540 by 960 shape: at 800 high it is 800 * 540 / 960 = 450 wide,
    // leaving (1200 - 450) / 2 = 375 on either side.
    EXPECT_EQ(scene.window->GameViewport(), (engine::PixelRect{375, 0, 450, 800}));
    scene.Run(2);
    EXPECT_EQ(engine::Screen::Width(), 450);
    // Read straight from GL because ReadFrame returns just the 450 pixel wide picture, and x = 20
    // lies in the left bar. If the read wrote nothing, the ones would sum to 3 and fail the
    // brightness check.
    std::uint8_t bar[4] = {1, 1, 1, 1};
    glReadPixels(20, 400, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar);
    // The bars show the scene's sky, dimmed, not black.
    EXPECT_GT(bar[0] + bar[1] + bar[2], 300);
    EXPECT_GT(bar[2], bar[0]) << "bluish, as the sky is";
    const engine::Image plain = scene.render->ReadFrame();
    ASSERT_EQ(plain.Width(), 450);

    scene.render->SetOverlayVisible(true);
    scene.Run(2);
    const engine::Image overlaid = scene.render->ReadFrame();
    // The panel darkens the top-left corner; the rest of the picture stays as it was.
    const auto dark = [](Rgb c) { return c.r + c.g + c.b < 320; };
    int darkened = 0;
    int changedElsewhere = 0;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 450; ++x) {
            const std::uint8_t* a = plain.At(x, y);
            const std::uint8_t* b = overlaid.At(x, y);
            const bool changed = a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
            // The corner box holds 20,000 pixels, of which over a quarter must be dark. Pixels
            // outside it but within x 300 and y 150 are not judged, so the panel's edge may fall
            // there; beyond that a single changed pixel fails the test.
            if (x < 200 && y < 100) {
                darkened += dark({b[0], b[1], b[2]}) ? 1 : 0;
            } else if (x > 300 || y > 150) {
                changedElsewhere += changed ? 1 : 0;
            }
        }
    }
    EXPECT_GT(darkened, 5000);
    EXPECT_EQ(changedElsewhere, 0);
    // The overlay costs one draw call on top of those the plan counts.
    EXPECT_EQ(scene.render->DrawCalls(), scene.render->Plan().DrawCalls() + 1);
}

TEST(WindowRender, ACaptureGetsTheFinishedFrameOfItsFrame) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    WindowScene scene("RenderTest");
    ASSERT_NE(scene.render, nullptr);
    scene.Run(1);
    int answers = 0;
    engine::Image captured;
    // The request is made from inside the next frame's end, and the single frame run below must
    // already answer it. The callbacks hold references to this test's locals, and the picture is
    // copied out to be compared after the loop ends.
    scene.world->AtEndOfFrame([&] {
        engine::FrameCapture::Of(*scene.world).Request([&](const engine::Image* picture) {
            ++answers;
            ASSERT_NE(picture, nullptr);
            captured = *picture;
        });
    });
    scene.Run(1);
    EXPECT_EQ(answers, 1);
    ASSERT_EQ(captured.Width(), 540);
    EXPECT_EQ(captured.Pixels(), scene.render->ReadFrame().Pixels());
}

// A texture comes from the content folder; one that cannot be read is reported once and the
// surface keeps its colour.
TEST(WindowRender, TexturesComeFromTheContentFolderOrAreReportedOnce) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    topple::test::TempFolder content;
    engine::Image green(4, 4);
    // Four bytes a pixel: just green and alpha are set, and the expected {0, 200, 0} relies on red
    // and blue starting at zero.
    for (std::size_t i = 0; i < green.Pixels().size(); i += 4) {
        green.Pixels()[i + 1] = 200;
        green.Pixels()[i + 3] = 255;
    }
    std::string error;
    std::filesystem::create_directories(content.Path() / "textures");
    ASSERT_TRUE(green.WritePng(content.Path() / "textures" / "green.png", true, error)) << error;

    auto window = engine::GlfwPlatform::Open(engine::WindowSettings{}, error);
    ASSERT_NE(window, nullptr) << error;
    engine::World world;
    engine::GameObject& eye = world.CreateGameObject("camera");
    eye.AddComponent<engine::Camera>().SetClearFlags(engine::CameraClear::SolidColor);
    // Unlit and without a gradient, a wall shows its texture's colour unchanged. Each is 2 wide
    // and centred 1.2 from the middle, so the two stand side by side with a 0.4 gap.
    const auto wall = [&](float x, const char* texture) {
        engine::GameObject& object = world.CreateGameObject("wall");
        object.GetTransform().SetPosition({x, 0, 5});
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMeshDesc({engine::MeshShape::Box, {2, 4, 0.1f}});
        engine::Material material;
        material.texture = texture;
        material.lit = false;
        material.gradient = 0.0f;
        renderer.SetMaterial(material);
    };
    wall(-1.2f, "textures/green.png");
    wall(1.2f, "textures/missing.png");
    auto& render = world.GetSystem<engine::RenderSystem>();
    render.Attach(*window, content.Path());
    // Starts before the first frame, so errors logged while drawing are counted.
    engine::LogCapture log;
    int frames = 0;
    window->Run([&](float) {
        world.Step(1.0f / 60.0f);
        return ++frames < 3;
    });
    const engine::Image frame = render.ReadFrame();
    EXPECT_TRUE(topple::test::Near(topple::test::MeanColor(frame, 150, 470, 170, 490), {0, 200, 0}, 3));
    EXPECT_TRUE(topple::test::Near(topple::test::MeanColor(frame, 370, 470, 390, 490), {255, 255, 255}, 3));
    // One error over three frames shows the failed load is not reported again each frame. The
    // assertion also guards the [0] below.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(log.Texts(engine::LogLevel::Error)[0].find("missing.png: not found"), std::string::npos);
}

} // namespace
