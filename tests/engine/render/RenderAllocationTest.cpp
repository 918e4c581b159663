// Planning frames of a scene with cameras, a moving camera blend, renderers, shadows and a line
// touches the heap only while its buffers grow.
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/CameraDirector.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderAllocations, PlanningFramesOfTheRenderTestScene) {
    engine::WorldSettings settings;
    settings.contentDir = topple::test::ContentDir();
    engine::World world(settings);
    ASSERT_TRUE(world.LoadSceneNow("RenderTest"));
    engine::HeadlessPlatform platform({540, 960});
    auto& render = world.GetSystem<engine::RenderSystem>();
    render.Attach(platform, settings.contentDir);
    render.SetOverlayVisible(true);
    // A second viewpoint of higher priority, so that the frames counted blend between cameras.
    engine::GameObject& wide = world.CreateGameObject("Wide Camera");
    wide.GetTransform().SetPosition({0, 12, -12});
    wide.AddComponent<engine::VirtualCamera>().SetPriority(20);
    wide.SetActive(false);
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(1.0f / 60.0f);
            render.FinishFrame();
        }
    };
    frames(3);
    wide.SetActive(true);
    frames(1);
    ASSERT_TRUE(world.FindFirst<engine::CameraDirector>()->IsBlending());

    const int allocations = topple::test::AllocationsDuring([&] { frames(60); });
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(render.DrawCalls(), 5);
}

} // namespace
