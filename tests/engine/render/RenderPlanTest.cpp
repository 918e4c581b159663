/*
 * Builds render plans from small worlds and checks what they hold: passes, batches of equal
 * meshes, instances, shadows and line triangles. A shared helper places the renderers, then the
 * plan's arrays are compared with counts worked out by hand or, for a plan kept across a change,
 * with a plan built fresh from the same world. The last test goes through the render system
 * instead and reads its number of draw calls after the world has run.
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

#include <functional>
#include <vector>

namespace {

using engine::MeshRenderer;
using engine::MeshShape;

// Gives each renderer a game object of its own and a mesh of size 1, and returns the renderer so
// that callers can chain further settings or reach its object. The world keeps the object, so the
// reference is good only until that object is destroyed.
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
        // The even i from 0 to 28 cast, which makes the 15 shadows expected below. The spheres are
        // not told to cast, so that number also shows that a renderer casts no shadow by default.
        AddRenderer(world, MeshShape::Cone, {float(i), 0, 5}).SetCastShadows(i % 2 == 0);
    }
    for (int i = 0; i < 5; ++i) {
        AddRenderer(world, MeshShape::Sphere, {float(i), 2, 5});
    }
    // The same mesh as the five spheres before it, but half transparent, so it must get a batch of
    // its own instead of joining theirs.
    AddRenderer(world, MeshShape::Sphere, {0, 3, 5}, engine::Color(1, 1, 1, 0.5f));
    // This renderer and the next two are hidden in three different ways: component disabled,
    // object inactive, layer masked out by the camera. Each has a shape used nowhere else in the
    // scene, so one that slipped into the plan would show up as a fourth batch.
    AddRenderer(world, MeshShape::Box, {0, 0, 5}).SetEnabled(false);
    AddRenderer(world, MeshShape::Cylinder, {0, 0, 5}).GetGameObject().SetActive(false);
    AddRenderer(world, MeshShape::Capsule, {0, 0, 5})
        .GetGameObject()
        .SetLayer(engine::Layers::NameToLayer("UI"));
    // The inverted mask lets the camera see every layer but this one.
    world.FindFirst<engine::Camera>()->SetCullingMask(
        ~engine::Layers::Mask(engine::Layers::NameToLayer("UI")));
    engine::LineRenderer& line = world.CreateGameObject("line").AddComponent<engine::LineRenderer>();
    line.SetPositions({{0, 0, 1}, {1, 0, 2}, {2, 0, 2}});

    engine::RenderPlan plan;
    plan.Build(world, 9.0f / 16.0f);
    ASSERT_EQ(plan.passes.size(), 1u);
    ASSERT_EQ(plan.batches.size(), 3u);
    // The test leaves open which opaque batch comes first, so it adds them up: 30 cones and 5
    // spheres. The transparent batch, however, has to come last.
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
    // A vector that outgrows its room moves its elements, so an unchanged address means that
    // nothing was allocated for them.
    EXPECT_EQ(plan.instances.data(), instances);
}

TEST(RenderPlan, AShadowLiesOnItsParentsSurfaceUnderTheCaster) {
    engine::World world;
    world.CreateGameObject("camera").AddComponent<engine::Camera>();
    engine::GameObject& page = world.CreateGameObject("page");
    // The tilt makes the parent's up axis differ from the world's, so a shadow laid flat in world
    // space would fail the checks below.
    page.GetTransform().SetEulerAngles({0, 0, 30});
    MeshRenderer& spike = AddRenderer(world, MeshShape::Cone, {0, 0, 0});
    spike.SetMeshDesc({MeshShape::Cone, {1, 2, 1}});
    spike.SetCastShadows(true);
    spike.GetTransform().SetParent(&page.GetTransform(), false);
    // The cone is 2 high and centred on its own origin, so at local height 1 its foot is at 1 - 2
    // / 2 = 0. That is the page's origin, which is why the shadow's position is expected to be
    // zero.
    spike.GetTransform().SetLocalPosition({0, 1, 0});

    engine::RenderPlan plan;
    plan.Build(world, 1.0f);
    ASSERT_EQ(plan.shadows.size(), 1u);
    // The matrix is stored by columns: 0 to 2 are the shadow's axes and 3 is its position.
    const glm::mat4& blob = plan.shadows[0].model;
    const glm::vec3 up = page.GetTransform().Up();
    // Flat across the page's up axis, at the spike's foot, wider than the spike.
    EXPECT_NEAR(glm::length(glm::vec3(blob[1]) - up), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::vec3(blob[0]), up), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::vec3(blob[2]), up), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(blob[3])), 0.0f, 1e-4f);
    // 0.5 is the radius of the cone, which is 1 wide.
    EXPECT_GT(glm::length(glm::vec3(blob[0])), 0.5f);
}

// A plan kept from frame to frame reuses its order of the renderers only while nothing of it has
// changed: after each change it plans what a new plan of the same world plans.
TEST(RenderPlan, AKeptPlanFollowsEveryChangeOfWhatIsDrawn) {
    // The renderers are listed in the order of their creation, and the changes pick them by index.
    // The pointers own nothing and one change destroys its object, so the list must not be read
    // once a change has been applied.
    struct Scene {
        engine::World world;
        std::vector<MeshRenderer*> renderers;
    };
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
    };
    // The indices matter. Shapes repeat as cone, box, cone, sphere, and renderers 0, 3 and 6 cast
    // shadows. Turning off the shadow of 0 therefore removes one, and disabling 0 takes away both
    // a cone and a shadow, while 1 is a box that casts none. The first row is the one where the
    // kept order stays valid and only the placements differ.
    const Case cases[] = {
        {"nothing but placements",
         [](Scene& s) {
             s.renderers[1]->GetTransform().SetPosition({4, 1, 6});
         }},
        {"a renderer disabled", [](Scene& s) { s.renderers[0]->SetEnabled(false); }},
        {"an object deactivated", [](Scene& s) { s.renderers[2]->GetGameObject().SetActive(false); }},
        {"a renderer destroyed", [](Scene& s) { s.world.Destroy(s.renderers[3]->GetGameObject()); }},
        {"a renderer added",
         [](Scene& s) {
             AddRenderer(s.world, MeshShape::Sphere, {1, 1, 1}).SetCastShadows(true);
         }},
        {"an opaque colour changed", [](Scene& s) { s.renderers[2]->SetColor(engine::Color(0, 1, 0, 1)); }},
        {"a colour turned see-through",
         [](Scene& s) { s.renderers[4]->SetColor(engine::Color(1, 0, 0, 0.5f)); }},
        {"a mesh changed",
         [](Scene& s) {
             s.renderers[5]->SetMeshDesc({MeshShape::Capsule, glm::vec3(1.0f)});
         }},
        {"a texture set",
         [](Scene& s) {
             engine::Material material = s.renderers[1]->GetMaterial();
             material.texture = "textures/wood.png";
             s.renderers[1]->SetMaterial(material);
         }},
        {"a shadow turned off", [](Scene& s) { s.renderers[0]->SetCastShadows(false); }},
        {"an object moved out of the camera's layers",
         [](Scene& s) { s.renderers[6]->GetGameObject().SetLayer(engine::Layers::NameToLayer("UI")); }},
    };
    // An ASSERT in here ends the lambda, not the test. The sizes are asserted before each loop, so
    // indexing never runs past the shorter plan.
    const auto same = [](const engine::RenderPlan& kept, const engine::RenderPlan& fresh) {
        ASSERT_EQ(kept.batches.size(), fresh.batches.size());
        for (std::size_t i = 0; i < kept.batches.size(); ++i) {
            const engine::MeshBatch& a = kept.batches[i];
            const engine::MeshBatch& b = fresh.batches[i];
            EXPECT_EQ(a.mesh, b.mesh) << "batch " << i;
            // A batch stores an index into its own plan's texture list, so the entries are
            // compared, not the indices.
            EXPECT_EQ(kept.textures[a.texture], fresh.textures[b.texture]) << "batch " << i;
            EXPECT_EQ(a.transparent, b.transparent) << "batch " << i;
            EXPECT_EQ(a.first, b.first) << "batch " << i;
            EXPECT_EQ(a.count, b.count) << "batch " << i;
        }
        ASSERT_EQ(kept.instances.size(), fresh.instances.size());
        for (std::size_t i = 0; i < kept.instances.size(); ++i) {
            EXPECT_EQ(kept.instances[i].model, fresh.instances[i].model) << "instance " << i;
            EXPECT_EQ(kept.instances[i].color, fresh.instances[i].color) << "instance " << i;
            EXPECT_EQ(kept.instances[i].params, fresh.instances[i].params) << "instance " << i;
        }
        ASSERT_EQ(kept.shadows.size(), fresh.shadows.size());
        for (std::size_t i = 0; i < kept.shadows.size(); ++i) {
            EXPECT_EQ(kept.shadows[i].model, fresh.shadows[i].model) << "shadow " << i;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case gets a new scene, so no change carries over into the next.
        Scene scene;
        scene.world.CreateGameObject("camera").AddComponent<engine::Camera>().SetCullingMask(
            ~engine::Layers::Mask(engine::Layers::NameToLayer("UI")));
        // The shapes are interleaved, so the order of creation differs from the order of the
        // batches: the four cones are renderers 0, 2, 4 and 6.
        const MeshShape shapes[] = {MeshShape::Cone, MeshShape::Box, MeshShape::Cone, MeshShape::Sphere};
        for (int i = 0; i < 8; ++i) {
            MeshRenderer& renderer = AddRenderer(scene.world, shapes[i % 4], {float(i), 0, 5});
            renderer.SetCastShadows(i % 3 == 0);
            scene.renderers.push_back(&renderer);
        }
        engine::RenderPlan kept;
        // This first build gives the plan an order to keep; without it the second would start from
        // nothing, as the fresh one does.
        kept.Build(scene.world, 1.0f);
        c.apply(scene);
        // The world runs before both later builds, so the kept and the fresh plan see the same
        // state.
        scene.world.Run(1);
        kept.Build(scene.world, 1.0f);
        engine::RenderPlan fresh;
        fresh.Build(scene.world, 1.0f);
        same(kept, fresh);
    }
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
    // The lower bound keeps an empty plan from passing as one within the budget.
    EXPECT_GT(render.DrawCalls(), 5);
    EXPECT_LE(render.DrawCalls(), 40);
}

} // namespace
