/*
 * Drives a camera through a director that chooses among virtual cameras by priority, then cuts or
 * blends to the chosen one. The tests change the virtual cameras and then run the world, since the
 * director acts only as frames run. Frame counts carry the timing: a blend lasts 120 frames, and
 * the frame that starts it still shows the old view. That is why a half-way check comes 61 frames
 * after a camera is added.
 */
#include "engine/render/CameraDirector.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using engine::CameraDirector;
using engine::VirtualCamera;

// The members are initialised in declaration order, and each needs the one before it: the camera
// is made in the world and the director is added to the camera's object. Reordering them would use
// a reference before it is bound.
struct Rig {
    engine::World world;
    engine::Camera& camera;
    CameraDirector& director;

    Rig()
        : camera(world.CreateGameObject("Main Camera").AddComponent<engine::Camera>()),
          director(camera.GetGameObject().AddComponent<CameraDirector>()) {}

    // The new camera has no effect on the picture until the next Run. The reference stays tied to
    // the rig's world, so it must not outlive the rig.
    VirtualCamera& Add(const char* name, glm::vec3 position, int priority) {
        engine::GameObject& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        VirtualCamera& vcam = object.AddComponent<VirtualCamera>();
        vcam.SetPriority(priority);
        return vcam;
    }
    float X() const { return camera.GetTransform().Position().x; }
};

TEST(CameraDirector, TakesTheFirstLiveCameraAtOnceAndBlendsToTheNextOverTwoSeconds) {
    Rig rig;
    // Starting far from every virtual camera makes the cut visible: a blend would leave x near -50
    // after one frame, not at 0.
    rig.camera.GetTransform().SetPosition({-50, 0, 0});
    VirtualCamera& game = rig.Add("Game", {0, 0, 0}, 10);
    rig.world.Run(1);
    EXPECT_EQ(rig.director.LiveCamera(), &game);
    EXPECT_FALSE(rig.director.IsBlending());
    EXPECT_FLOAT_EQ(rig.X(), 0.0f);

    VirtualCamera& winning = rig.Add("Winning", {10, 0, 0}, 20);
    winning.SetFieldOfView(30.0f);
    rig.world.Run(1);
    EXPECT_EQ(rig.director.LiveCamera(), &winning);
    EXPECT_TRUE(rig.director.IsBlending());
    EXPECT_EQ(rig.director.BlendingFrom(), &game);
    rig.world.Run(60);
    EXPECT_NEAR(rig.director.BlendProgress(), 0.5f, 1e-4f);
    // The easing applies to the position, not to the reported progress. At 0.5 both agree and x is
    // 5; at 0.75 the eased value is about 0.854, so x is about 8.54.
    EXPECT_NEAR(rig.X(), 10.0f * engine::Evaluate(engine::Ease::InOutSine, 0.5f), 1e-3f);
    // Half-way from the first camera's 60 degrees to 30.
    EXPECT_NEAR(rig.camera.FieldOfView(), 45.0f, 0.01f);
    rig.world.Run(30);
    EXPECT_NEAR(rig.X(), 10.0f * engine::Evaluate(engine::Ease::InOutSine, 0.75f), 1e-3f);
    rig.world.Run(30);
    EXPECT_FALSE(rig.director.IsBlending());
    EXPECT_FLOAT_EQ(rig.director.BlendProgress(), 1.0f);
    EXPECT_FLOAT_EQ(rig.X(), 10.0f);
    EXPECT_FLOAT_EQ(rig.camera.FieldOfView(), 30.0f);
}

TEST(CameraDirector, PriorityThenTheLastEnabledPicksTheLiveCamera) {
    Rig rig;
    VirtualCamera& a = rig.Add("A", {1, 0, 0}, 10);
    VirtualCamera& b = rig.Add("B", {2, 0, 0}, 10);
    VirtualCamera& low = rig.Add("Low", {3, 0, 0}, 5);
    rig.world.Run(1);
    EXPECT_EQ(rig.director.LiveCamera(), &b);
    // Switching the object off and on makes A the last enabled, which breaks the tie with B at
    // priority 10.
    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    rig.world.Run(1);
    EXPECT_EQ(rig.director.LiveCamera(), &a);
    // The two are taken out in different ways, one by its component and one by its object, and
    // both must stop counting.
    a.SetEnabled(false);
    b.GetGameObject().SetActive(false);
    rig.world.Run(1);
    EXPECT_EQ(rig.director.LiveCamera(), &low);
    rig.world.Run(30);
    // Taken 30 frames into a 120-frame blend, so the camera is still on its way to x = 3. The 200
    // frames that follow would finish the blend if it carried on without a live camera.
    const float left = rig.X();
    low.SetEnabled(false);
    rig.world.Run(200);
    // With none live the camera stays where the last one left it.
    EXPECT_EQ(rig.director.LiveCamera(), nullptr);
    EXPECT_FLOAT_EQ(rig.X(), left);
}

TEST(CameraDirector, AnInterruptedBlendGoesOnFromWhereTheCameraIs) {
    Rig rig;
    rig.Add("A", {0, 0, 0}, 10);
    rig.world.Run(1);
    rig.Add("B", {10, 0, 0}, 20);
    rig.world.Run(61);
    const float reached = rig.X();
    ASSERT_NEAR(reached, 5.0f, 1e-3f);
    rig.Add("C", {-10, 0, 0}, 30);
    rig.world.Run(1);
    EXPECT_NEAR(rig.X(), reached, 1e-4f);
    // The new blend starts from a pose between A and B, which belongs to no virtual camera, so
    // there is none to name.
    EXPECT_EQ(rig.director.BlendingFrom(), nullptr);
    rig.world.Run(120);
    EXPECT_NEAR(rig.X(), -10.0f, 1e-4f);
}

TEST(CameraDirector, FollowsAndFramesItsTargets) {
    Rig rig;
    engine::Transform& avatar = rig.world.CreateGameObject("Avatar").GetTransform();
    avatar.SetPosition({3, 0, 20});
    VirtualCamera& follow = rig.Add("Follow", {0, 0, 0}, 10);
    follow.SetFollow(&avatar);
    follow.SetFollowOffset({0, 5, -7});
    follow.SetLookAt(&avatar);
    rig.world.Run(1);
    const engine::Transform& camera = rig.camera.GetTransform();
    // The avatar's (3, 0, 20) plus the offset (0, 5, -7) gives (3, 5, 13), and the position given
    // to Add plays no part.
    EXPECT_NEAR(glm::length(camera.Position() - glm::vec3(3, 5, 13)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(camera.Forward(), glm::normalize(glm::vec3(0, -5, 7))), 1.0f, 1e-5f);
    avatar.SetPosition({3, 0, 30});
    rig.world.Run(1);
    EXPECT_NEAR(glm::length(camera.Position() - glm::vec3(3, 5, 23)), 0.0f, 1e-4f);
}

TEST(CameraDirector, ABlendToACameraThatLooksAtATargetSwingsRoundItKeepingItInView) {
    Rig rig;
    engine::Transform& avatar = rig.world.CreateGameObject("Avatar").GetTransform();
    VirtualCamera& behind = rig.Add("Behind", {0, 2, -10}, 10);
    behind.SetLookAt(&avatar);
    rig.world.Run(1);
    // In front of the target and facing it: a straight blend would pass over the target, looking
    // sideways half-way.
    VirtualCamera& front = rig.Add("Front", {0, 2, 10}, 20);
    front.SetLookAt(&avatar);
    const engine::Transform& camera = rig.camera.GetTransform();
    // Both cameras sit sqrt(104), about 10.2, from the avatar at the origin. A straight blend
    // would pass through (0, 2, 0), only 2 away, so checking the distance on each frame catches
    // it.
    const float distance = glm::length(glm::vec3(0, 2, 10));
    // Runs 121 frames: frame 0 starts the blend and frame 120 completes it.
    for (int frame = 0; frame <= 120; ++frame) {
        rig.world.Run(1);
        const glm::vec3 toTarget = glm::normalize(avatar.Position() - camera.Position());
        ASSERT_GT(glm::dot(camera.Forward(), toTarget), 0.99f) << "frame " << frame;
        ASSERT_NEAR(glm::length(camera.Position()), distance, 1e-3f) << "frame " << frame;
    }
    EXPECT_FALSE(rig.director.IsBlending());
    EXPECT_NEAR(glm::length(camera.Position() - glm::vec3(0, 2, 10)), 0.0f, 1e-4f);
}

} // namespace
