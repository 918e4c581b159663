// The renderer's GPU copies follow their sources, never the memory the sources sit in: a picture
// freed and another made in the same place gets a texture of its own, a mesh copied and then changed
// gets buffers of its own, and the copies are freed once their sources are gone.
#include "engine/core/World.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/UiBatch.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Pixels.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using topple::test::Rgb;

void Fill(engine::Image& image, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t>& pixels = image.Pixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
}

engine::Image Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    engine::Image image(4, 4);
    Fill(image, r, g, b);
    return image;
}

class GpuCopies : public ::testing::Test {
protected:
    void SetUp() override {
        TOPPLE_REQUIRE_DISPLAY(m_display);
        std::string error;
        m_window = engine::GlfwPlatform::Open(engine::WindowSettings{}, error);
        ASSERT_NE(m_window, nullptr) << error;
        m_gl.emplace(topple::test::ContentDir());
    }
    void TearDown() override { m_gl.reset(); }

    void Begin() { m_gl->BeginFrame(0, m_window->FramebufferSize(), m_window->GameViewport()); }

    // The middle of a frame whose whole screen shows `picture`.
    Rgb DrawPicture(const engine::Image& picture) {
        engine::UiBatch batch;
        batch.PictureQuad(picture,
                          {glm::vec2(0, 0), glm::vec2(0, 960), glm::vec2(540, 960), glm::vec2(540, 0)},
                          {glm::vec2(0, 1), glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1)},
                          engine::Color::White(), engine::UiBatch::NoClip());
        Begin();
        m_gl->Draw(batch, {540, 960});
        const engine::Image frame = m_gl->ReadPixels(0);
        const std::uint8_t* p = frame.At(270, 480);
        return {p[0], p[1], p[2]};
    }

    topple::test::XvfbDisplay m_display;
    std::unique_ptr<engine::GlfwPlatform> m_window;
    std::optional<engine::GlRenderer> m_gl;
};

TEST_F(GpuCopies, APictureMadeWhereAFreedOneWasGetsItsOwnTexture) {
    std::optional<engine::Image> slot;
    slot.emplace(Solid(230, 40, 50));
    const engine::Image* first = &*slot;
    EXPECT_TRUE(topple::test::Near(DrawPicture(*slot), {230, 40, 50}, 2));
    EXPECT_EQ(m_gl->TextureCopies(), 1u);

    slot.reset();
    slot.emplace(Solid(40, 90, 230));
    ASSERT_EQ(&*slot, first);
    EXPECT_TRUE(topple::test::Near(DrawPicture(*slot), {40, 90, 230}, 2));
    EXPECT_EQ(m_gl->TextureCopies(), 1u) << "the freed picture's texture went with it";

    // Changed in place, it is uploaded again.
    Fill(*slot, 250, 250, 250);
    EXPECT_TRUE(topple::test::Near(DrawPicture(*slot), {250, 250, 250}, 2));

    slot.reset();
    Begin();
    EXPECT_EQ(m_gl->TextureCopies(), 0u);
}

TEST_F(GpuCopies, AMeshCopiedAndChangedGetsItsOwnBuffers) {
    engine::World world;
    world.CreateGameObject("camera").AddComponent<engine::Camera>();
    engine::GameObject& object = world.CreateGameObject("box");
    object.GetTransform().SetPosition({0, 0, 6});
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMaterial({engine::Color::Hex(0xE63946), engine::Color::Clear(), "", 0.0f, false});
    engine::RenderPlan plan;
    plan.Build(world, 540.0f / 960.0f);
    ASSERT_EQ(plan.batches.size(), 1u);
    // Red pixels of a frame that draws the plan's one instance with `mesh`.
    const auto redDrawing = [&](const engine::Mesh& mesh) {
        plan.batches[0].mesh = &mesh;
        Begin();
        m_gl->Draw(plan);
        return topple::test::CountPixels(m_gl->ReadPixels(0), topple::test::Danger);
    };

    const engine::Mesh small = *engine::Mesh::Build({engine::MeshShape::Box, glm::vec3(0.5f)});
    const int smallRed = redDrawing(small);
    EXPECT_GT(smallRed, 1000);
    const std::size_t copies = m_gl->MeshCopies();
    {
        // A wall in front of the box, facing the camera.
        engine::Mesh walled = small;
        const auto corner = [&](float x, float y) {
            return walled.Add({{x, y, -1.0f}, {0, 0, -1}, {0, 0}, 0.0f});
        };
        walled.Quad(corner(-3, -3), corner(-3, 3), corner(3, 3), corner(3, -3));
        walled.ComputeBounds();
        EXPECT_GT(redDrawing(walled), smallRed * 4);
        EXPECT_EQ(m_gl->MeshCopies(), copies + 1);
    }
    Begin();
    EXPECT_EQ(m_gl->MeshCopies(), copies) << "the copy's buffers went with it";
    EXPECT_EQ(redDrawing(small), smallRed);
}

} // namespace
