// Moves any object with a floating virtual joystick (or the keyboard): it turns toward the drag as
// seen through a camera and runs forward.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

// Works in every game state, moves the transform directly (nothing blocks it) and applies no
// gravity. Without a camera it does nothing.
class JoyStickController : public engine::Component {
public:
    // Only the camera's transform is used: its up and right directions flattened onto the ground.
    engine::Handle<engine::Transform> m_mainCamera;
    float m_initSpeed = 6.0f;
    float m_rotateSpeed = 15.0f;
    bool m_useKeyboard = false;
    bool m_reverseControl = false;
    glm::vec2 m_initMousePos{0.0f, 0.0f};
    float m_touchDistMinSensitivity = 0.025f;
    float m_touchDistMaxSensitivity = 0.34f;
    float m_touchDistCenterPull = 0.05f;

    void OnUpdate() override;

    void RandomMoveByMouse();
    void RandomMoveByKeyBoard();
    // Turns toward a ground direction (x, z as y) about the world up axis, the shortest way, by
    // frame time * m_rotateSpeed of the remaining angle.
    void Turn(glm::vec2 desiredDirection);

    static void Reflect(engine::TypeBuilder<JoyStickController>& t);

private:
    // The camera's ground directions; false without a camera.
    bool SteeringFrame(glm::vec3& up, glm::vec3& right) const;
    void Steer(glm::vec3 w);
};
