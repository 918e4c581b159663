/*
 * Chooses one virtual camera per late update and moves this object to its pose, at once or through
 * a timed blend. Evaluate detects a change of live camera, advances the clock and works out the
 * pose; Apply stores that pose, adds the shake and writes the transform. The stored pose is also
 * where an interrupted blend starts, so it must stay free of the shake.
 */
#include "engine/render/CameraDirector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LiveComponents.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraDirector, "CameraDirector");

void CameraDirector::Reflect(TypeBuilder<CameraDirector>& t) {
    t.Field("BlendTime", &CameraDirector::m_blendTime).Field("BlendEase", &CameraDirector::m_blendEase);
}

float CameraDirector::BlendProgress() const {
    // The negated comparison also catches a NaN blend time. With a BlendTime of 2 and 0.5 seconds
    // elapsed the result is 0.25.
    if (!m_blending || !(m_blendTime > 0.0f)) {
        return 1.0f;
    }
    return std::clamp(static_cast<float>(m_elapsed / m_blendTime), 0.0f, 1.0f);
}

void CameraDirector::OnLateUpdate() {
    Evaluate(Time::DeltaTime());
}

VirtualCamera* CameraDirector::PickLive() {
    CollectLive(GetGameObject().GetWorld(), m_candidates);
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : m_candidates) {
        if (best == nullptr || candidate->Priority() > best->Priority() ||
            (candidate->Priority() == best->Priority() && candidate->EnabledOrder() > best->EnabledOrder())) {
            best = candidate;
        }
    }
    return best;
}

void CameraDirector::Evaluate(float deltaTime) {
    VirtualCamera* live = PickLive();
    if (live != m_live.Get()) {
        // Until a first pose has been applied there is nothing to blend from, so that camera is
        // taken directly. The frame that starts a blend adds no time to it and shows the start
        // pose.
        if (live != nullptr && m_placed && m_blendTime > 0.0f) {
            // From the pose reached, or from the old live camera as it keeps moving.
            m_from = m_blending ? nullptr : m_live;
            m_fromPose = m_pose;
            m_elapsed = 0.0;
            m_blending = true;
        } else {
            m_blending = false;
        }
        m_live = live;
    } else if (m_blending) {
        m_elapsed += std::max(deltaTime, 0.0f);
    }
    // The last pose and m_placed survive, so a camera that becomes live later blends from where
    // the picture stopped. Without a call to Apply a running shake does not count down.
    if (live == nullptr) {
        m_blending = false;
        return;
    }
    if (m_blending && m_elapsed >= m_blendTime) {
        m_blending = false;
    }
    const CameraPose target = live->Pose();
    if (m_blending) {
        VirtualCamera* from = m_from.Get();
        // Once the old camera is gone or disabled, the blend goes on from the last pose read from
        // it. Dropping the handle keeps that pose fixed even if the camera is enabled again.
        if (from != nullptr && from->IsActiveAndEnabled()) {
            m_fromPose = from->Pose();
        } else {
            m_from = nullptr;
        }
        const float t = engine::Evaluate(m_blendEase, BlendProgress());
        const std::optional<glm::vec3> focus = live->BlendPivot();
        Apply(focus ? CameraPose::Orbit(m_fromPose, target, *focus, t)
                    : CameraPose::Lerp(m_fromPose, target, t),
              deltaTime);
    } else {
        Apply(target, deltaTime);
    }
}

void CameraDirector::Shake(float seconds, float strength) {
    m_shakeTime = std::max(seconds, 0.0f);
    m_shakeLeft = m_shakeTime;
    m_shakeStrength = strength;
}

void CameraDirector::Apply(const CameraPose& pose, float deltaTime) {
    m_pose = pose;
    m_placed = true;
    glm::vec3 jolt(0.0f);
    if (m_shakeLeft > 0.0f) {
        // Shake sets both times together, so m_shakeTime is above zero here. With 0.25 of 0.5
        // seconds left, a strength of 0.2 jolts by at most 0.1.
        const float fade = m_shakeLeft / m_shakeTime;
        for (int axis = 0; axis < 3; ++axis) {
            m_shakeSeed = m_shakeSeed * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^23 lie from 0 to just under 2, so unit covers -1 up to
            // but not including 1.
            const float unit = static_cast<float>(m_shakeSeed >> 8) / static_cast<float>(1u << 23) - 1.0f;
            jolt[axis] = unit * m_shakeStrength * fade;
        }
        m_shakeLeft = std::max(0.0f, m_shakeLeft - std::max(deltaTime, 0.0f));
    }
    Transform& transform = GetTransform();
    transform.SetPosition(pose.position + jolt);
    transform.SetRotation(pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) {
        camera->SetFieldOfView(pose.fieldOfView);
    }
}

} // namespace engine
