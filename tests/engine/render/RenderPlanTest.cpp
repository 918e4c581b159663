/*
 * Plans frames of small worlds and checks the batches, shadows, line vertices and draw calls that
 * come out. The first two tests create objects by hand and call RenderPlan::Build directly with an
 * aspect ratio, so the expected counts follow from the objects added. The last one loads a scene
 * from the content folder and lets the RenderSystem plan it on a headless platform, where the
 * count of draw calls is available although nothing is drawn.
 */
#include "engine/render/RenderPlan.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

using engine::MeshRenderer;
using engine::MeshShape;

// Makes an object with one renderer of unit size. The default colour counts as opaque, which the
// batch counts below rely on. The renderer is returned so that a caller can change it, or reach
// its object, in the same statement.
MeshRenderer& AddRenderer(engine::World& world, MeshShape shape, glm::vec3 position,
                          engine::Color color = {}) {
    engine::GameObject& object = world.CreateGameObject("thing");
    object.GetTransform().SetPosition(position);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMeshDesc({shape, glm::vec3(1.0f)});
    renderer.SetColor(color);
    return renderer;
}

TEST(RenderPlan, SameMeshDrawsBatchIntoOneCallEachAndSkipHiddenOnes) {
    engine::World world;
    world.CreateGameObject("camera").AddComponent<engine::Camera>();
    for (int i = 0; i < 30; ++i) {
        // Even numbers cast: 0, 2, up to 28 make the 15 shadows expected below. The spheres are
        // not told to cast and add none.
        AddRenderer(world, MeshShape::Cone, {float(i), 0, 5}).SetCastShadows(i % 2 == 0);
    }
    for (int i = 0; i < 5; ++i) {
        AddRenderer(world, MeshShape::Sphere, {float(i), 2, 5});
    }
    // Shares its mesh with the five spheres above, but an alpha of 0.5 puts it in a batch of its
    // own.
    AddRenderer(world, MeshShape::Sphere, {0, 3, 5}, engine::Color(1, 1, 1, 0.5f));
    // This box, the cylinder and the capsule are left out for three different reasons: a disabled
    // renderer, an inactive object and a layer the camera does not show.
    AddRenderer(world, MeshShape::Box, {0, 0, 5}).SetEnabled(false);
    AddRenderer(world, MeshShape::Cylinder, {0, 0, 5}).GetGameObject().SetActive(false);
    AddRenderer(world, MeshShape::Capsule, {0, 0, 5})
        .GetGameObject()
        .SetLayer(engine::Layers::NameToLayer("UI"));
    // Inverting the mask leaves every layer but UI visible.
    world.FindFirst<engine::Camera>()->SetCullingMask(
        ~engine::Layers::Mask(engine::Layers::NameToLayer("UI")));
    engine::LineRenderer& line = world.CreateGameObject("line").AddComponent<engine::LineRenderer>();
    line.SetPositions({{0, 0, 1}, {1, 0, 2}, {2, 0, 2}});

    engine::RenderPlan plan;
    plan.Build(world, 9.0f / 16.0f);
    ASSERT_EQ(plan.passes.size(), 1u);
    ASSERT_EQ(plan.batches.size(), 3u);
    // 30 cones and 5 spheres. The sum is checked because the order of the two opaque batches does
    // not matter, while the transparent one must come last.
    EXPECT_EQ(plan.batches[0].count + plan.batches[1].count, 35u);
    EXPECT_TRUE(plan.batches[2].transparent);
    EXPECT_EQ(plan.batches[2].count, 1u);
    EXPECT_EQ(plan.shadows.size(), 15u);
    EXPECT_EQ(plan.lineVertices.size(), 12u); // two segments of two triangles
    // The sky, three batches, one call for every shadow and one for every line.
    EXPECT_EQ(plan.DrawCalls(), 6);

    // The buffers keep their room: planning the same frame again needs no more.
    const auto* instances = plan.instances.data();
    plan.Build(world, 9.0f / 16.0f);
    // An unchanged address shows that the second build did not move the buffer to a larger block.
    EXPECT_EQ(plan.instances.data(), instances);
}

TEST(RenderPlan, AShadowLiesOnItsParentsSurfaceUnderTheCaster) {
    engine::World world;
    world.CreateGameObject("camera").AddComponent<engine::Camera>();
    engine::GameObject& page = world.CreateGameObject("page");
    // Tilted, so that the page's up differs from the world's and a shadow laid flat on the world
    // would fail.
    page.GetTransform().SetEulerAngles({0, 0, 30});
    MeshRenderer& spike = AddRenderer(world, MeshShape::Cone, {0, 0, 0});
    spike.SetMeshDesc({MeshShape::Cone, {1, 2, 1}});
    spike.SetCastShadows(true);
    spike.GetTransform().SetParent(&page.GetTransform(), false);
    // The cone is 2 high and centred on its origin, so lifting it by 1 along the page's up puts
    // its foot at the page's origin. That is why the shadow's position is expected to be zero.
    spike.GetTransform().SetLocalPosition({0, 1, 0});

    engine::RenderPlan plan;
    plan.Build(world, 1.0f);
    ASSERT_EQ(plan.shadows.size(), 1u);
    // The first three columns of a glm matrix are where the x, y and z axes end up, and the fourth
    // is the position.
    const glm::mat4& blob = plan.shadows[0].model;
    const glm::vec3 up = page.GetTransform().Up();
    // Flat across the page's up axis, at the spike's foot, wider than the spike.
    EXPECT_NEAR(glm::length(glm::vec3(blob[1]) - up), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::vec3(blob[0]), up), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::vec3(blob[2]), up), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(blob[3])), 0.0f, 1e-4f);
    EXPECT_GT(glm::length(glm::vec3(blob[0])), 0.5f);
}

// The test scene stays inside the frame budget of 40 draw calls, planned headless.
TEST(RenderPlan, TheRenderTestSceneFitsTheDrawCallBudget) {
    engine::WorldSettings settings;
    settings.contentDir = topple::test::ContentDir();
    engine::World world(settings);
    ASSERT_TRUE(world.LoadSceneNow("RenderTest"));
    engine::HeadlessPlatform platform({540, 960});
    auto& render = world.GetSystem<engine::RenderSystem>();
    render.Attach(platform, settings.contentDir);
    world.Run(3);
    EXPECT_FALSE(render.Drawing());
    // A lower bound as well, since an empty plan would meet any budget.
    EXPECT_GT(render.DrawCalls(), 5);
    EXPECT_LE(render.DrawCalls(), 40);
}

} // namespace
