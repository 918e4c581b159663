/*
 * Works out the pose a virtual camera asks for and blends between two poses. Pose reads the follow
 * and look-at targets afresh on each call, while BlendPivot supplies a point suited to
 * CameraPose::Orbit. Each enabling takes the next number from a counter shared by all virtual
 * cameras.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Math.h"

namespace engine {

namespace {
long long g_enabledCount = 0;
} // namespace

ENGINE_REGISTER_COMPONENT(VirtualCamera, "VirtualCamera");

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
    t.Field("Priority", &VirtualCamera::m_priority)
        .Field("Follow", &VirtualCamera::m_follow)
        .Field("FollowOffset", &VirtualCamera::m_followOffset)
        .Field("LookAt", &VirtualCamera::m_lookAt)
        .Field("LookAtOffset", &VirtualCamera::m_lookAtOffset)
        .Field("FieldOfView", &VirtualCamera::m_fieldOfView)
        .Field("BlendAroundTarget", &VirtualCamera::m_blendAroundTarget)
        .Field("BlendPivotOffset", &VirtualCamera::m_blendPivotOffset);
}

CameraPose CameraPose::Lerp(const CameraPose& from, const CameraPose& to, float t) {
    return {math::Lerp(from.position, to.position, t), math::Slerp(from.rotation, to.rotation, t),
            math::Lerp(from.fieldOfView, to.fieldOfView, t)};
}

CameraPose CameraPose::Orbit(const CameraPose& from, const CameraPose& to, const glm::vec3& pivot, float t) {
    const glm::vec3 a = from.position - pivot;
    const glm::vec3 b = to.position - pivot;
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    // An end on the pivot has no direction from it, and normalising would divide by almost zero.
    if (lengthA < math::kNormalizeEpsilon || lengthB < math::kNormalizeEpsilon) {
        return Lerp(from, to, t);
    }
    const glm::vec3 unitA = a / lengthA;
    const glm::vec3 unitB = b / lengthB;
    const float cosine = math::Clamp(glm::dot(unitA, unitB), -1.0f, 1.0f);
    // Beyond about 177 degrees the ends are nearly opposite, and the plane to swing in is no
    // longer well defined.
    if (cosine < -0.999f) {
        return Lerp(from, to, t);
    }
    glm::vec3 direction = unitB;
    const float angle = static_cast<float>(math::Acos(cosine));
    const float sine = math::Sinf(angle);
    // Spherical blend of the two directions; at 90 degrees and t 0.5 both weigh 0.7071. When they
    // almost coincide the sine nears zero, so the end direction is used as it is.
    if (sine > 1e-4f) {
        direction = (unitA * math::Sinf((1.0f - t) * angle) + unitB * math::Sinf(t * angle)) / sine;
    }
    CameraPose pose;
    pose.position = pivot + direction * math::Lerp(lengthA, lengthB, t);
    // How far each end's view turns away from the pivot passes from the start's to the end's, so
    // the pivot moves across the picture from where the start shows it to where the end does.
    const glm::quat startAside = glm::inverse(math::LookRotation(-a)) * from.rotation;
    const glm::quat endAside = glm::inverse(math::LookRotation(-b)) * to.rotation;
    // At t 0 the look rotation cancels the inverse inside startAside and leaves exactly the
    // start's rotation; at t 1 the same holds for the end.
    pose.rotation = math::LookRotation(pivot - pose.position) * math::Slerp(startAside, endAside, t);
    pose.fieldOfView = math::Lerp(from.fieldOfView, to.fieldOfView, t);
    return pose;
}

void VirtualCamera::OnEnable() {
    // Counts from 1, so 0 marks a camera that was never enabled.
    m_enabledOrder = ++g_enabledCount;
}

std::optional<glm::vec3> VirtualCamera::Focus() const {
    if (!m_lookAt) {
        return std::nullopt;
    }
    return m_lookAt->Position() + m_lookAtOffset;
}

std::optional<glm::vec3> VirtualCamera::BlendPivot() const {
    if (m_blendAroundTarget && m_lookAt) {
        return m_lookAt->Position() + m_blendPivotOffset;
    }
    return Focus();
}

CameraPose VirtualCamera::Pose() const {
    const Transform& own = GetTransform();
    CameraPose pose;
    pose.position = m_follow ? m_follow->Position() + m_followOffset : own.Position();
    pose.rotation = own.Rotation();
    if (m_lookAt) {
        const glm::vec3 toward = m_lookAt->Position() + m_lookAtOffset - pose.position;
        // Compares squared lengths. A target at the camera's own position gives no direction, so
        // the object's rotation stays.
        if (glm::dot(toward, toward) > math::kNormalizeEpsilon * math::kNormalizeEpsilon) {
            pose.rotation = math::LookRotation(toward);
        }
    }
    pose.fieldOfView = m_fieldOfView;
    return pose;
}

} // namespace engine
