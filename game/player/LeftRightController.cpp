/*
 * Turns a horizontal drag or the horizontal key axis into a move along the reference transform's
 * right axis. Both input paths end in Slide, which limits the vector, scales it by frame time and
 * speed, and applies it to the transform or the character controller. The right axis is used as it
 * is, not flattened, so a tilted reference also moves the object up or down.
 */
#include "game/player/LeftRightController.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/player/TouchDrag.h"

ENGINE_REGISTER_COMPONENT(LeftRightController, "LeftRightController");

void LeftRightController::Reflect(engine::TypeBuilder<LeftRightController>& t) {
    t.Field(ENGINE_FIELD(m_initSpeed))
        .Field(ENGINE_FIELD(m_useKeyboard))
        .Field(ENGINE_FIELD(m_referenceTransform))
        .Field(ENGINE_FIELD(m_useCharacterController))
        .Field(ENGINE_FIELD(m_characterController))
        .Field(ENGINE_FIELD(m_initMousePos))
        .Field(ENGINE_FIELD(m_touchDistMaxSensitivity))
        .Field(ENGINE_FIELD(m_touchDistCenterPull));
}

void LeftRightController::OnCreate() {
    // Only reported here; both input paths check the reference again on each update and do nothing
    // while it is null.
    if (!m_referenceTransform) {
        engine::Log::Error("Reference Transform not set!!");
    }
}

void LeftRightController::OnUpdate() {
    if (m_useKeyboard) {
        RandomMoveByKeyBoard();
    } else {
        RandomMoveByMouse();
    }
}

void LeftRightController::Slide(glm::vec3 m) {
    // The drag arrives in pixels, so one of 1 pixel or more is cut to full speed, while 0.5 pixel
    // gives half speed.
    if (glm::dot(m, m) > 1.0f) {
        m = engine::math::Normalize(m);
    }
    const glm::vec3 displacement = m * engine::Time::DeltaTime() * m_initSpeed;
    if (m_useCharacterController) {
        // With no controller set the displacement is dropped; it does not fall back to the
        // transform.
        MoveCharacterController(displacement);
    } else {
        engine::Transform& transform = GetTransform();
        transform.SetPosition(transform.Position() + displacement);
    }
}

void LeftRightController::RandomMoveByMouse() {
    const engine::Transform* reference = m_referenceTransform.Get();
    if (reference == nullptr) {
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
    const float dpi = TouchDrag::DotsPerInch();
    // The test covers both axes, but only d.x moves the object: a drag of (0, 8) passes and slides
    // by zero.
    if (glm::dot(d, d) > 0.01f) {
        Slide(reference->Right() * d.x);
    }
    // The two distances are scaled by the dots per inch: at 100, 0.34 and 0.05 give a limit of 39
    // pixels.
    m_initMousePos = TouchDrag::PullAnchor(m_initMousePos, p,
                                           dpi * m_touchDistMaxSensitivity + dpi * m_touchDistCenterPull);
}

void LeftRightController::RandomMoveByKeyBoard() {
    const engine::Transform* reference = m_referenceTransform.Get();
    const float h = engine::Input::AxisRaw("Horizontal");
    if (reference == nullptr || h == 0.0f) {
        return;
    }
    Slide(reference->Right() * h);
}

void LeftRightController::MoveCharacterController(glm::vec3 moveDir) {
    if (engine::CharacterController* controller = m_characterController.Get()) {
        controller->Move(moveDir);
    }
}
