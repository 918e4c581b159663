// Slides any object along the right axis of a reference transform by a horizontal drag (or the
// keyboard), optionally through a character controller.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

#include <glm/glm.hpp>

// Works in every game state and applies no gravity. Without a reference transform it does nothing.
class LeftRightController : public engine::Component {
public:
    float m_initSpeed = 6.0f;
    bool m_useKeyboard = false;
    engine::Handle<engine::Transform> m_referenceTransform;
    bool m_useCharacterController = false;
    engine::Handle<engine::CharacterController> m_characterController;
    glm::vec2 m_initMousePos{0.0f, 0.0f};
    float m_touchDistMaxSensitivity = 0.34f;
    float m_touchDistCenterPull = 0.05f;

    void OnCreate() override;
    void OnUpdate() override;

    void RandomMoveByMouse();
    void RandomMoveByKeyBoard();
    // Moves the character controller by `moveDir` when one is set.
    void MoveCharacterController(glm::vec3 moveDir);

    static void Reflect(engine::TypeBuilder<LeftRightController>& t);

private:
    void Slide(glm::vec3 m);
};
