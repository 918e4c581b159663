/*
 * Turns the camera's transform and lens settings into matrices, and converts both ways between
 * world points and screen pixels. Both directions go through HalfTanAt and the pixel size, so
 * ScreenToWorldPoint undoes WorldToScreenPoint. Nothing is cached: each conversion reads the
 * transform and the InputSystem's screen again, so a move or a resize shows in the next call.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {

namespace {

const bool g_clearNames = RegisterEnum<CameraClear>({{"Sky", CameraClear::Sky},
                                                     {"SolidColor", CameraClear::SolidColor},
                                                     {"DepthOnly", CameraClear::DepthOnly},
                                                     {"Nothing", CameraClear::Nothing}});

// Half the vertical view's tangent, with the engine's own trigonometry so that every platform
// projects the same.
float HalfTan(float fieldOfView) {
    // The clamp holds the half angle between 0.5 and 89.5 degrees, so the cosine below stays above
    // zero. A field of view of 90 gives a tangent of 1.
    const float half = math::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad;
    return math::Sinf(half) / math::Cosf(half);
}

ScreenInfo ScreenOf(const Camera& camera) {
    return camera.GetGameObject().GetWorld().GetSystem<InputSystem>().Screen();
}

} // namespace

ENGINE_REGISTER_COMPONENT(Camera, "Camera");

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("FieldOfView", &Camera::m_fieldOfView)
        .Field("NearClipPlane", &Camera::m_nearClipPlane)
        .Field("FarClipPlane", &Camera::m_farClipPlane)
        .Field("ClearFlags", &Camera::m_clearFlags)
        .Field("BackgroundColor", &Camera::m_backgroundColor)
        .Field("SkyColor", &Camera::m_skyColor)
        .Field("CullingMask", &Camera::m_cullingMask)
        .Field("FogStart", &Camera::m_fogStart)
        .Field("FogEnd", &Camera::m_fogEnd)
        .Field("Depth", &Camera::m_depth);
}

// The floor of 1 keeps Aspect and ThroughPixel from dividing by zero while the screen has no size.
int Camera::PixelWidth() const {
    return std::max(ScreenOf(*this).width, 1);
}
int Camera::PixelHeight() const {
    return std::max(ScreenOf(*this).height, 1);
}
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const glm::mat3 rotation = glm::mat3_cast(transform.Rotation());
    // The camera looks along its +z; eye space looks along -z, so z flips.
    glm::mat4 view(1.0f);
    // A rotation's transpose is its inverse. The transform's scale is not read, so it cannot
    // distort the view.
    const glm::mat3 inverse = glm::transpose(rotation);
    for (int column = 0; column < 3; ++column) {
        view[column] = glm::vec4(inverse[column], 0.0f);
    }
    view[3] = glm::vec4(-(inverse * transform.Position()), 1.0f);
    const glm::mat4 flip = glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, -1, 0),
                                     glm::vec4(0, 0, 0, 1));
    // The flip stands on the left, so it negates z after the move into camera space: a point 5
    // units ahead gets an eye z of -5.
    return flip * view;
}

glm::mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Near stays above zero and far beyond near whatever was set, because the depth terms divide
    // by their difference.
    const float near = std::max(m_nearClipPlane, 1e-4f);
    const float far = std::max(m_farClipPlane, near * 1.001f);
    const float focal = 1.0f / HalfTanAt(aspect);
    glm::mat4 projection(0.0f);
    projection[0][0] = focal / std::max(aspect, 1e-6f);
    projection[1][1] = focal;
    projection[2][2] = -(far + near) / (far - near);
    projection[2][3] = -1.0f;
    projection[3][2] = -2.0f * far * near / (far - near);
    return projection;
}

float Camera::HalfTanAt(float aspect) const {
    // At an aspect of 0.45 the factor is 0.5625 / 0.45 = 1.25; the half width, 1.25 * 0.45, is
    // then the framed 0.5625 times the base tangent.
    return HalfTan(m_fieldOfView) * std::max(1.0f, kFramedAspect / std::max(aspect, 1e-6f));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& point) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(point, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * eye;
    const float depth = -eye.z;
    // A point in the camera's own plane has no projection, so x and y are 0 there. Behind the
    // camera the divide mirrors x and y, so callers must check the sign of z.
    if (std::abs(clip.w) < 1e-12f) {
        return {0.0f, 0.0f, depth};
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(PixelWidth()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(PixelHeight()), depth};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    const glm::vec3 local = ThroughPixel(screenPoint);
    const Transform& transform = GetTransform();
    const glm::quat rotation = transform.Rotation();
    return {transform.Position() + rotation * (local * std::max(m_nearClipPlane, 0.0f)),
            math::Normalize(rotation * local)};
}

// The depth runs along the view axis, not along the slanted ray, as z does in WorldToScreenPoint.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * (ThroughPixel(screenPoint) * screenPoint.z);
}

glm::vec3 Camera::ThroughPixel(const glm::vec2& screenPoint) const {
    const float halfTan = HalfTanAt(Aspect());
    // Pixel 810 of 1080 gives 0.75 * 2 - 1 = 0.5, half way from the centre to the right edge.
    const float x = (screenPoint.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f) * halfTan * Aspect();
    const float y = (screenPoint.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f) * halfTan;
    return {x, y, 1.0f};
}

} // namespace engine
