/*
 * Checks the camera's mapping between world points and screen pixels, its projection and view
 * matrices, and its layer mask. Projection is first pinned to known pixels, and the way back is
 * then tested against it by sending points to the screen and returning them as rays and world
 * points. The matrices are compared with glm's own, apart from the tall-screen rule, which glm
 * does not have.
 */
#include "engine/render/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::Camera;

// A headless world's screen is 1080 x 1920.
constexpr float kWidth = 1080.0f;
constexpr float kHeight = 1920.0f;

TEST(Camera, ProjectsPointsOntoScreenPixelsFromTheBottomLeft) {
    engine::World world;
    Camera& camera = world.CreateGameObject("camera").AddComponent<Camera>();
    struct Case {
        glm::vec3 point;
        glm::vec3 screen;
    };
    // A 90 degree view: at distance 10 the picture's half height is 10 units.
    camera.SetFieldOfView(90.0f);
    // Pixels are square, so the half width at distance 10 is 10 * 1080 / 1920 = 5.625 units, and a
    // point there lands on the right edge.
    const float halfWidth = 10.0f * kWidth / kHeight;
    const Case cases[] = {
        {{0, 0, 10}, {kWidth / 2, kHeight / 2, 10}},
        {{0, 10, 10}, {kWidth / 2, kHeight, 10}},
        {{0, -5, 10}, {kWidth / 2, kHeight / 4, 10}},
        {{halfWidth, 0, 10}, {kWidth, kHeight / 2, 10}},
        {{-halfWidth / 2, 0, 10}, {kWidth / 4, kHeight / 2, 10}},
        {{0, 0, -3}, {kWidth / 2, kHeight / 2, -3}},
    };
    // The third value is the distance along the camera's forward axis, not a depth buffer value,
    // and it keeps its sign. The point 3 units behind the camera gives -3, so a caller has to
    // check z before trusting x and y.
    for (const Case& c : cases) {
        const glm::vec3 screen = camera.WorldToScreenPoint(c.point);
        EXPECT_NEAR(screen.x, c.screen.x, 0.05f) << c.point.x << " " << c.point.y;
        EXPECT_NEAR(screen.y, c.screen.y, 0.05f) << c.point.x << " " << c.point.y;
        EXPECT_NEAR(screen.z, c.screen.z, 1e-4f);
    }
}

TEST(Camera, RaysThroughAPointsPixelPassThroughThePoint) {
    engine::World world;
    Camera& camera = world.CreateGameObject("camera").AddComponent<Camera>();
    camera.GetTransform().SetPosition({2, 5, -8});
    camera.GetTransform().SetEulerAngles({30, 20, 5});
    camera.SetFieldOfView(50.0f);
    for (const glm::vec3 point : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 4), glm::vec3(-2, 0.5f, 10)}) {
        const glm::vec3 screen = camera.WorldToScreenPoint(point);
        // A ray runs forward from the camera, so the checks below mean something only for a point
        // in front of it.
        ASSERT_GT(screen.z, 0.0f);
        const engine::Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 toPoint = point - ray.origin;
        // Takes away the part of toPoint that lies along the ray. What is left is the shortest way
        // from the ray to the point, and its length should be about zero. The projection onto the
        // ray needs a direction of unit length, which is checked just above.
        const glm::vec3 offRay = toPoint - ray.direction * glm::dot(toPoint, ray.direction);
        EXPECT_LT(glm::length(offRay), 1e-3f);
        // The screen point still carries its distance in z, which is what lets one pixel lead back
        // to one world point.
        EXPECT_LT(glm::length(camera.ScreenToWorldPoint(screen) - point), 1e-3f);
    }
}

// GL's usual perspective matrix is the peer of the camera's own.
TEST(Camera, ProjectionMatchesTheStandardPerspective) {
    engine::World world;
    Camera& camera = world.CreateGameObject("camera").AddComponent<Camera>();
    camera.SetFieldOfView(47.0f);
    camera.SetNearClipPlane(0.5f);
    camera.SetFarClipPlane(300.0f);
    // 0.6 is wider than 9:16 (0.5625), so the tall-screen rule does not come into play and the
    // result must equal glm's.
    const glm::mat4 ours = camera.ProjectionMatrix(0.6f);
    const glm::mat4 peer = glm::perspective(glm::radians(47.0f), 0.6f, 0.5f, 300.0f);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(ours[c][r], peer[c][r], 1e-4f) << c << "," << r;
        }
    }
    // A screen narrower than 9:16 keeps the 9:16 view's width and sees more above and below.
    const glm::mat4 framed = camera.ProjectionMatrix(9.0f / 16.0f);
    const glm::mat4 tall = camera.ProjectionMatrix(9.0f / 19.5f);
    EXPECT_NEAR(tall[0][0], framed[0][0], 1e-5f);
    // The vertical scale shrinks by 16 / 19.5, about 0.82, and a smaller scale fits more of the
    // world into the same height.
    EXPECT_NEAR(tall[1][1], framed[1][1] * (9.0f / 19.5f) / (9.0f / 16.0f), 1e-5f);
    // Eye space looks down -z: the camera's forward lands there.
    camera.GetTransform().SetEulerAngles({0, 90, 0});
    // The camera was never moved from the origin, so its forward times 4 is also a world point 4
    // units ahead.
    const glm::vec4 ahead = camera.ViewMatrix() * glm::vec4(camera.GetTransform().Forward() * 4.0f, 1.0f);
    EXPECT_NEAR(ahead.z, -4.0f, 1e-5f);
}

TEST(Camera, DrawsTheLayersOfItsMask) {
    engine::World world;
    Camera& camera = world.CreateGameObject("camera").AddComponent<Camera>();
    const int ui = engine::Layers::NameToLayer("UI");
    EXPECT_TRUE(camera.Draws(0));
    EXPECT_TRUE(camera.Draws(31));
    // Clears a single bit and leaves the others set, so the refusals of -1 and 32 below come from
    // a range check and not from the mask. Shifting a 32-bit value by either amount would be
    // undefined.
    camera.SetCullingMask(~engine::Layers::Mask(ui));
    EXPECT_FALSE(camera.Draws(ui));
    EXPECT_TRUE(camera.Draws(0));
    EXPECT_FALSE(camera.Draws(-1));
    EXPECT_FALSE(camera.Draws(32));
}

} // namespace
