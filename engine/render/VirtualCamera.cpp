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
        .Field("FieldOfView", &VirtualCamera::m_fieldOfView);
}

CameraPose CameraPose::Lerp(const CameraPose& from, const CameraPose& to, float t) {
    return {math::Lerp(from.position, to.position, t), math::Slerp(from.rotation, to.rotation, t),
            math::Lerp(from.fieldOfView, to.fieldOfView, t)};
}

void VirtualCamera::OnEnable() {
    m_enabledOrder = ++g_enabledCount;
}

CameraPose VirtualCamera::Pose() const {
    const Transform& own = GetTransform();
    CameraPose pose;
    pose.position = m_follow ? m_follow->Position() + m_followOffset : own.Position();
    pose.rotation = own.Rotation();
    if (m_lookAt) {
        const glm::vec3 toward = m_lookAt->Position() + m_lookAtOffset - pose.position;
        if (glm::dot(toward, toward) > math::kNormalizeEpsilon * math::kNormalizeEpsilon) {
            pose.rotation = math::LookRotation(toward);
        }
    }
    pose.fieldOfView = m_fieldOfView;
    return pose;
}

} // namespace engine
