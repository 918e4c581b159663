// Planning a level-sized frame (pages with obstacles, an avatar, shadows, a line) beside a raw loop
// that only writes the same instance records from matrices made in advance.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPlan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Builds one fixed level scene and times two ways of turning it into instance records each frame.
// Both benchmarks construct their own LevelScene and call Turn inside the timed loop, so the cost
// of moving the pages sits in both figures. The planner is handed the world every frame, while the
// raw loop works from a renderer list gathered once before timing starts.
constexpr int kRenderPages = 6;
constexpr int kObstaclesPerPage = 5;

engine::MeshRenderer& Draw(engine::GameObject& object, engine::MeshShape shape, glm::vec3 size,
                           unsigned color, bool shadow = false) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMeshDesc({shape, size});
    renderer.SetColor(engine::Color::Hex(color));
    renderer.SetCastShadows(shadow);
    return renderer;
}

// Creates 44 mesh renderers: floor and cover, six pages with five obstacles each (36), a body and
// five parts. Obstacles hang under their page's transform, so turning a page moves them too.
// `pages` points at transforms owned by `world` and is valid only as long as it.
struct LevelScene {
    engine::World world;
    std::vector<engine::Transform*> pages;

    LevelScene() {
        engine::GameObject& camera = world.CreateGameObject("Camera");
        camera.GetTransform().SetPosition({0, 6, -8});
        camera.GetTransform().SetEulerAngles({35, 0, 0});
        camera.AddComponent<engine::Camera>();
        Draw(world.CreateGameObject("Floor"), engine::MeshShape::Plane, {60, 0, 60}, 0xF2C57C);
        Draw(world.CreateGameObject("Cover"), engine::MeshShape::RoundedBox, {7, 0.3f, 9}, 0x3E7CB1);
        const engine::MeshShape obstacles[] = {engine::MeshShape::Cone, engine::MeshShape::Cylinder,
                                               engine::MeshShape::RoundedBox};
        for (int p = 0; p < kRenderPages; ++p) {
            engine::GameObject& page = world.CreateGameObject("Page");
            // Page centres rise by 0.1, the page thickness, so the stack runs from 0.05 to 0.55.
            page.GetTransform().SetPosition({0, 0.05f + 0.1f * p, 0});
            Draw(page, engine::MeshShape::Page, {6.6f, 0.1f, 8.6f}, 0xF6EBD9);
            for (int o = 0; o < kObstaclesPerPage; ++o) {
                engine::GameObject& obstacle = world.CreateGameObject("Obstacle", &page.GetTransform());
                obstacle.GetTransform().SetLocalPosition({-2.4f + 1.2f * o, 0.5f, 1.0f});
                Draw(obstacle, obstacles[o % 3], {0.7f, 1.0f, 0.7f}, 0xE63946, true);
            }
            pages.push_back(&page.GetTransform());
        }
        engine::GameObject& avatar = world.CreateGameObject("Avatar");
        Draw(world.CreateGameObject("Body", &avatar.GetTransform()), engine::MeshShape::Capsule,
             {0.6f, 1.1f, 0.6f}, 0x2A9D8F, true);
        for (int part = 0; part < 5; ++part) {
            Draw(world.CreateGameObject("Part", &avatar.GetTransform()), engine::MeshShape::Sphere,
                 {0.3f, 0.3f, 0.3f}, 0x2A9D8F);
        }
        auto& line = world.CreateGameObject("Path").AddComponent<engine::LineRenderer>();
        line.SetPositionCount(30);
        for (int i = 0; i < 30; ++i) {
            line.SetPosition(i, {0.2f * i, 0.7f, 0.1f * i});
        }
    }
    void Turn(long long frame) {
        for (int p = 0; p < kRenderPages; ++p) {
            // Pages are spread 30 degrees apart and wrap before 180: at frame 40, page 0 is at -40
            // and page 5, from (40 + 150) % 180, at -10. The remainder is taken on integers, so
            // the angle stays exact however large the frame count grows.
            pages[p]->SetLocalEulerAngles({0, 0, -static_cast<float>((frame + 30 * p) % 180)});
        }
    }
};

void BM_Render_PlanALevelFrame(benchmark::State& state) {
    LevelScene scene;
    engine::RenderPlan plan;
    long long frame = 0;
    for (auto _ : state) {
        scene.Turn(++frame);
        plan.Build(scene.world, 9.0f / 16.0f);
        benchmark::DoNotOptimize(plan.instances.data());
    }
    state.counters["instances"] = static_cast<double>(plan.instances.size());
    state.counters["drawCalls"] = plan.DrawCalls();
}
BENCHMARK(BM_Render_PlanALevelFrame);

// The peer: the same pages turned, then only the instance records written from matrices the
// transforms already hold, and their keys sorted.
void BM_Render_RawInstanceWrite(benchmark::State& state) {
    LevelScene scene;
    // Turn only rotates existing transforms, so the list and the sizes taken from it hold for the
    // whole run.
    const auto renderers = scene.world.FindAll<engine::MeshRenderer>();
    std::vector<engine::MeshInstance> instances(renderers.size());
    std::vector<std::uint64_t> keys(renderers.size());
    long long frame = 0;
    for (auto _ : state) {
        scene.Turn(++frame);
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            instances[i].model = renderers[i]->GetTransform().LocalToWorldMatrix();
            instances[i].color = renderers[i]->GetColor().ToVec4();
            // Mesh id above, index below: sorting groups equal meshes and keeps list order within
            // a group. Id 3 at index 5 gives 3 * 65536 + 5 = 196613. The index must stay under
            // 65536 or it would spill into the id bits.
            keys[i] = static_cast<std::uint64_t>(renderers[i]->GetMesh().Id()) << 16 | i;
        }
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(instances.data());
        benchmark::DoNotOptimize(keys.data());
    }
    state.counters["instances"] = static_cast<double>(instances.size());
}
BENCHMARK(BM_Render_RawInstanceWrite);

} // namespace
