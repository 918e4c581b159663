// Marks the scene's main camera and gives the game a class-wide way to reach it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>

class MainCamera : public engine::Component {
public:
    // The MainCamera created last; null until one is (or once it is gone).
    static MainCamera* Instance() { return m_instanceHandle.Get(); }

    engine::Handle<engine::Camera> m_camera;

    engine::Camera* Camera() const { return m_camera.Get(); }
    // The world point in screen pixels (bottom-left origin) and, in z, its distance in front of the
    // camera; zero without a camera.
    glm::vec3 GetScreenPos(const glm::vec3& worldPos) const;

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<MainCamera>& t);

private:
    static inline engine::Handle<MainCamera> m_instanceHandle;
};
