/*
 * Takes one input source per frame, the drag or the keyboard, turns it into a ground direction
 * seen through the camera and hands it to Steer, which rotates the object and then advances it
 * along its own forward axis. The step follows the facing and not the input, so the object runs in
 * a curve while it is still turning. A drag is measured from m_initMousePos, which is set on the
 * press and updated after each held frame.
 */
#include "game/player/JoyStickController.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/player/TouchDrag.h"

ENGINE_REGISTER_COMPONENT(JoyStickController, "JoyStickController");

void JoyStickController::Reflect(engine::TypeBuilder<JoyStickController>& t) {
    t.Field(ENGINE_FIELD(m_mainCamera))
        .Field(ENGINE_FIELD(m_initSpeed))
        .Field(ENGINE_FIELD(m_rotateSpeed))
        .Field(ENGINE_FIELD(m_useKeyboard))
        .Field(ENGINE_FIELD(m_reverseControl))
        .Field(ENGINE_FIELD(m_initMousePos))
        .Field(ENGINE_FIELD(m_touchDistMinSensitivity))
        .Field(ENGINE_FIELD(m_touchDistMaxSensitivity))
        .Field(ENGINE_FIELD(m_touchDistCenterPull));
}

void JoyStickController::OnUpdate() {
    if (m_useKeyboard) {
        RandomMoveByKeyBoard();
    } else {
        RandomMoveByMouse();
    }
}

bool JoyStickController::SteeringFrame(glm::vec3& up, glm::vec3& right) const {
    const engine::Transform* camera = m_mainCamera.Get();
    if (camera == nullptr) {
        return false;
    }
    up = TouchDrag::Flat(camera->Up());
    right = TouchDrag::Flat(camera->Right());
    return true;
}

void JoyStickController::Steer(glm::vec3 w) {
    glm::vec2 q(w.x, w.z);
    if (m_reverseControl) {
        q = glm::vec2(-w.x, -w.z);
    }
    // Only lengths above 1 are cut: (0.3, 0.4), of length 0.5, keeps its length as the turn
    // target.
    if (glm::dot(q, q) > 1.0f) {
        q = engine::math::Normalize(q);
    }
    // Turning comes first so that the step below uses the new facing. The length of q does not
    // reach the step: at speed 6 a 0.02 s frame moves 0.12 units however weak the drag.
    Turn(q);
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() +
                          transform.Forward() * engine::Time::DeltaTime() * m_initSpeed);
}

void JoyStickController::RandomMoveByMouse() {
    glm::vec3 up, right;
    if (!SteeringFrame(up, right)) {
        return;
    }
    if (engine::Input::PointerDown()) {
        m_initMousePos = engine::Input::PointerPosition();
    }
    if (!engine::Input::PointerHeld()) {
        return;
    }
    const glm::vec2 p = engine::Input::PointerPosition();
    const glm::vec2 d = p - m_initMousePos;
    const TouchDrag::Reach reach(m_touchDistMinSensitivity, m_touchDistMaxSensitivity, m_touchDistCenterPull);
    // The length is squared, so the threshold is a drag of 0.1 pixel; below it there is no
    // direction worth normalizing.
    if (glm::dot(d, d) > 0.01f) {
        Steer(engine::math::Normalize(up * d.y + right * d.x) * reach.Strength(glm::length(d)));
    }
    // The anchor is updated last, so this frame's drag was measured from the old one.
    m_initMousePos = TouchDrag::PullAnchor(m_initMousePos, p, reach.limit);
}

void JoyStickController::RandomMoveByKeyBoard() {
    const float h = engine::Input::AxisRaw("Horizontal");
    const float v = engine::Input::AxisRaw("Vertical");
    if (h == 0.0f && v == 0.0f) {
        return;
    }
    glm::vec3 up, right;
    if (!SteeringFrame(up, right)) {
        return;
    }
    // Normalized, so two keys held at once steer no harder than one.
    Steer(engine::math::Normalize(up * v + right * h));
}

void JoyStickController::Turn(glm::vec2 desiredDirection) {
    TouchDrag::Turn(GetTransform(), desiredDirection, m_rotateSpeed);
}
