// A follow rig: keeps the offset from its target measured when it was created, glides to a winning
// viewpoint, snaps back to where it started, and shakes its camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The offsets are kept as distances, so the rig always sits at or to the right of and at or above
// its target; only the side along z is chosen, by m_behide.
class CameraController : public engine::Component {
public:
    // The rig created last.
    static CameraController* Instance() { return m_instanceHandle.Get(); }

    engine::Handle<engine::Transform> m_target;
    bool m_behide = true;
    engine::Handle<engine::Camera> m_camera;

    engine::Camera* Camera() const { return m_camera.Get(); }

    // Stops following and glides to `movePos` in 1 s (cubic ease in and out).
    void OnWin(const glm::vec3& movePos);
    // Follows again, from the start placement, with every tween on the rig stopped where it was.
    void Reset();
    // Shakes the camera's own transform for `time` seconds by up to `strength` on every axis.
    void Shake(float time, float strength);

    void OnCreate() override;
    void OnUpdate() override;

    static void Reflect(engine::TypeBuilder<CameraController>& t);

private:
    static inline engine::Handle<CameraController> m_instanceHandle;

    engine::Handle<engine::Transform> m_cameraOriginalTrans;
    glm::vec3 m_oriCameraPos{0.0f};
    glm::quat m_oriCameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_diffZ = 0.0f;
    float m_diffY = 0.0f;
    float m_diffX = 0.0f;
    bool m_isWin = false;
};
