/*
 * Registers the two camera components and drives the follow rig. Both publish themselves through a
 * class-wide handle in OnCreate, so the one created last is the one found. The rig records its
 * start placement and its distances to the target once, at creation, then rewrites its position
 * from them on each update until OnWin hands it to a tween; Reset returns it to following.
 */
#include "engine/tween/Tweens.h"
#include "game/player/CameraController.h"
#include "game/player/MainCamera.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(MainCamera, "MainCamera");
ENGINE_REGISTER_COMPONENT(CameraController, "CameraController");

void MainCamera::Reflect(engine::TypeBuilder<MainCamera>& t) {
    t.Field(ENGINE_FIELD(m_camera));
}

void MainCamera::OnCreate() {
    m_instanceHandle = this;
}

glm::vec3 MainCamera::GetScreenPos(const glm::vec3& worldPos) const {
    return m_camera ? m_camera->WorldToScreenPoint(worldPos) : glm::vec3(0.0f);
}

void CameraController::Reflect(engine::TypeBuilder<CameraController>& t) {
    t.Field(ENGINE_FIELD(m_target)).Field(ENGINE_FIELD(m_behide)).Field(ENGINE_FIELD(m_camera));
}

void CameraController::OnCreate() {
    m_instanceHandle = this;
    engine::Transform& rig = GetTransform();
    m_cameraOriginalTrans = rig;
    m_oriCameraPos = rig.Position();
    m_oriCameraRotation = rig.Rotation();
    if (const engine::Transform* target = m_target.Get()) {
        const glm::vec3 diff = m_oriCameraPos - target->Position();
        // The signs are dropped: a rig created at (-2, 5, -8) from its target follows at (2, 5,
        // -8) with m_behide set and at (2, 5, 8) without it.
        m_diffX = std::fabs(diff.x);
        m_diffY = std::fabs(diff.y);
        m_diffZ = std::fabs(diff.z);
    }
}

void CameraController::OnUpdate() {
    const engine::Transform* target = m_target.Get();
    if (m_isWin || target == nullptr) {
        return;
    }
    GetTransform().SetPosition(target->Position() +
                               glm::vec3(m_diffX, m_diffY, m_behide ? -m_diffZ : m_diffZ));
}

void CameraController::OnWin(const glm::vec3& movePos) {
    // Stops OnUpdate from writing the position, which would overwrite the glide.
    m_isWin = true;
    engine::Tweens::Move(GetTransform(), movePos, 1.0f).SetEase(engine::Ease::InOutCubic);
}

void CameraController::Reset() {
    m_isWin = false;
    engine::Transform* recorded = m_cameraOriginalTrans.Get();
    engine::Transform& rig = recorded != nullptr ? *recorded : GetTransform();
    // Stopped before the placement is written, or a glide still running would carry the rig off
    // again.
    engine::Tweens::Kill(rig, false);
    rig.SetPosition(m_oriCameraPos);
    rig.SetRotation(m_oriCameraRotation);
}

void CameraController::Shake(float time, float strength) {
    if (engine::Camera* camera = m_camera.Get()) {
        engine::Tweens::ShakePosition(camera->GetTransform(), time, strength, 40, 90.0f, false, true);
    }
}
