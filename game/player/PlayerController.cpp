/*
 * Runs the avatar from a floating joystick while the game is in its playing state. Each update
 * takes the press, the held drag or the release, then applies gravity as a second, separate move
 * of the character controller. The drag is measured from m_initMousePos, turned into a ground
 * direction through the main camera, and used to rotate the avatar before it steps along its own
 * forward axis. Animations go through PlayAnim, which does nothing without an animation
 * controller.
 */
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/flow/MainGameManager.h"
#include "game/player/MainCamera.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/TouchDrag.h"

ENGINE_REGISTER_COMPONENT(PlayerController, "PlayerController");

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
    t.Field(ENGINE_FIELD(m_initSpeed))
        .Field(ENGINE_FIELD(m_rotateSpeed))
        .Field(ENGINE_FIELD(m_characterController))
        .Field(ENGINE_FIELD(m_playerAnimationController))
        .Field(ENGINE_FIELD(m_initMousePos))
        .Field(ENGINE_FIELD(m_touchDistMinSensitivity))
        .Field(ENGINE_FIELD(m_touchDistMaxSensitivity))
        .Field(ENGINE_FIELD(m_touchDistCenterPull))
        .Field(ENGINE_FIELD(m_velocity))
        .Field(ENGINE_FIELD(m_gravity));
}

PlayerController* PlayerController::Instance() {
    // Searches only while the handle is empty, so later calls reuse the first find. Without a
    // current world the result is null and the next call tries again.
    if (!m_instance) {
        if (engine::World* world = engine::World::TryCurrent()) {
            m_instance = world->FindFirst<PlayerController>();
        }
    }
    return m_instance.Get();
}

void PlayerController::OnStart() {
    // Forced, because the animation controller starts out remembering Idle and would drop an
    // unforced request.
    PlayAnim(PlayerAnimationState::Idle, true);
}

void PlayerController::OnUpdate() {
    RandomMove();
}

void PlayerController::RandomMove() {
    const MainGameManager* manager = MainGameManager::Instance();
    if (manager == nullptr || !manager->InGameState(MainGameManager::GAME_STATE::PLAYING)) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    engine::CharacterController* body = m_characterController.Get();
    if (engine::Input::PointerDown()) {
        m_initMousePos = engine::Input::PointerPosition();
        // Run starts on the press itself, before any drag, and lasts until the release asks for
        // Idle.
        PlayAnim(PlayerAnimationState::Run, false);
    }
    if (engine::Input::PointerHeld()) {
        const glm::vec2 p = engine::Input::PointerPosition();
        const glm::vec2 d = p - m_initMousePos;
        const TouchDrag::Reach reach(m_touchDistMinSensitivity, m_touchDistMaxSensitivity,
                                     m_touchDistCenterPull);
        const float strength = reach.Strength(glm::length(d));
        // Without a main camera there is no steering frame; the drag is still measured.
        const MainCamera* camera = MainCamera::Instance();
        if (glm::dot(d, d) > 0.01f && camera != nullptr) {
            // This is the transform of the object that carries MainCamera, not the one behind its
            // m_camera handle.
            const engine::Transform& view = camera->GetTransform();
            const glm::vec3 up = TouchDrag::Flat(view.Up());
            const glm::vec3 right = TouchDrag::Flat(view.Right());
            // Normalizing removes the drag's pixel length, so only the strength sets the length of
            // the turn target.
            const glm::vec3 w = engine::math::Normalize(up * d.y + right * d.x) * strength;
            glm::vec2 q(w.x, w.z);
            if (glm::dot(q, q) > 1.0f) {
                q = engine::math::Normalize(q);
            }
            Turn(q);
            if (body != nullptr) {
                // Forward is read after the turn and has no strength factor, so a short drag runs
                // as fast as a long one.
                body->Move(GetTransform().Forward() * deltaTime * m_initSpeed);
            }
        }
        // Done even when nothing was steered, and last, so the drag above was measured from the
        // old anchor.
        m_initMousePos = TouchDrag::PullAnchor(m_initMousePos, p, reach.limit);
    } else if (engine::Input::PointerUp()) {
        PlayAnim(PlayerAnimationState::Idle, false);
    }
    // Frame time enters twice, once to turn acceleration into velocity and once to turn velocity
    // into distance: from rest, with -9.8 and a 0.02 s frame, the velocity becomes -0.196 and the
    // move -0.00392. This runs with or without a touch.
    m_velocity.y += m_gravity * deltaTime;
    if (body != nullptr) {
        body->Move(m_velocity * deltaTime);
    }
}

void PlayerController::Turn(glm::vec2 desiredDirection) {
    TouchDrag::Turn(GetTransform(), desiredDirection, m_rotateSpeed);
}

void PlayerController::PlayAnim(PlayerAnimationState anim, bool force) {
    if (m_playerAnimationController) {
        m_playerAnimationController->PlayAnim(anim, force);
    }
}

void PlayerController::OnVictory() {
    PlayAnim(PlayerAnimationState::Dance_1, false);
}

void PlayerController::PlayDead() {
    PlayAnim(PlayerAnimationState::Fail, false);
}

void PlayerController::Revive() {
    // Only reactivates the object; nothing here resets its position, m_velocity or last requested
    // animation.
    GetGameObject().SetActive(true);
}
