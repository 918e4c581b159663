/*
 * Runs the avatar steadily along world z while the game is playing and shifts it along x by the
 * pointer's movement since the previous frame. The model leans into the shift through a short
 * tween, restarted only when the direction changes. After each move the camera target is brought
 * level with the avatar in z. The last pointer position, x and lean direction carry over between
 * frames.
 */
#include "game/player/PlayerSwipeController.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/flow/MainGameManager.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/TouchDrag.h"

ENGINE_REGISTER_COMPONENT(PlayerSwipeController, "PlayerSwipeController");

void PlayerSwipeController::Reflect(engine::TypeBuilder<PlayerSwipeController>& t) {
    t.Field(ENGINE_FIELD(m_initSpeed))
        .Field(ENGINE_FIELD(m_xLimit))
        .Field(ENGINE_FIELD(m_characterController))
        .Field(ENGINE_FIELD(m_camTarget))
        .Field(ENGINE_FIELD(m_modelRoot))
        .Field(ENGINE_FIELD(m_playerAnimationController))
        .Field(ENGINE_FIELD(m_lastMousePos))
        .Field(ENGINE_FIELD(m_lastPosX))
        .Field(ENGINE_FIELD(m_lastDeltaX));
}

void PlayerSwipeController::OnStart() {
    PlayAnim(PlayerAnimationState::Idle, false);
}

void PlayerSwipeController::OnUpdate() {
    Move();
    SyncCamTarget();
}

void PlayerSwipeController::Move() {
    engine::Transform& self = GetTransform();
    // Recorded before the state check, so a press made just before play starts does not leave an
    // old position to cause a sideways jump.
    if (engine::Input::PointerDown()) {
        m_lastMousePos = glm::vec3(engine::Input::PointerPosition(), 0.0f);
        m_lastPosX = self.Position().x;
    }
    const MainGameManager* manager = MainGameManager::Instance();
    if (manager == nullptr || !manager->InGameState(MainGameManager::GAME_STATE::PLAYING)) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    const glm::vec3 pos = self.Position();
    float x = pos.x;
    if (engine::Input::PointerHeld()) {
        const glm::vec2 pointer = engine::Input::PointerPosition();
        const float dx = TouchDrag::ReferencePixels(pointer.x - m_lastMousePos.x);
        // A shift of 100 reference pixels in a 0.02 s frame moves x by 100 * 0.02 * 0.3 = 0.6,
        // then x is held between the two limits.
        x = engine::math::Clamp(pos.x + dx * deltaTime * 0.3f, m_xLimit.x, m_xLimit.y);
        // Old minus new: positive means a move toward smaller x. At a limit x stops changing, the
        // difference is 0 and the model straightens.
        TurnModelRoot(m_lastPosX - x);
        m_lastPosX = x;
        m_lastMousePos = glm::vec3(pointer, 0.0f);
        // Asked on each held frame; the animation controller drops the repeats.
        PlayAnim(PlayerAnimationState::Run, false);
    } else if (engine::Input::PointerUp()) {
        TurnModelRoot(0.0f);
    }
    if (engine::CharacterController* body = m_characterController.Get()) {
        // Move takes a displacement, so the current position is subtracted from the wanted one.
        // The y part is zero, and the run along z goes on without a touch.
        body->Move(glm::vec3(x, pos.y, pos.z + deltaTime * m_initSpeed) - self.Position());
    }
}

void PlayerSwipeController::SyncCamTarget() {
    if (engine::Transform* target = m_camTarget.Get()) {
        const glm::vec3 at = target->Position();
        // Only z is copied, so the target keeps its own x and height and does not sway with the
        // swipes.
        target->SetPosition({at.x, at.y, GetTransform().Position().z});
    }
}

void PlayerSwipeController::TurnModelRoot(float deltaX) {
    // Only the sign matters: 0.2 followed by 0.5 leaves the running tween alone, while 0.2
    // followed by 0 or -0.1 starts a new one.
    if (deltaX == m_lastDeltaX || (deltaX > 0.0f && m_lastDeltaX > 0.0f) ||
        (deltaX < 0.0f && m_lastDeltaX < 0.0f)) {
        return;
    }
    if (engine::Transform* model = m_modelRoot.Get()) {
        // The old turn is stopped where it is, so two tweens do not pull at the same rotation and
        // the new one starts from the current angle.
        engine::Tweens::Kill(*model, false);
        const float yaw = deltaX > 0.0f ? -25.0f : deltaX < 0.0f ? 25.0f : 0.0f;
        engine::Tweens::LocalRotate(*model, {0.0f, yaw, 0.0f}, 0.2f);
    }
    m_lastDeltaX = deltaX;
}

void PlayerSwipeController::PlayAnim(PlayerAnimationState anim, bool force) {
    if (m_playerAnimationController) {
        m_playerAnimationController->PlayAnim(anim, force);
    }
}

void PlayerSwipeController::OnVictory() {
    PlayAnim(PlayerAnimationState::Dance_1, false);
}

void PlayerSwipeController::PlayDead() {
    PlayAnim(PlayerAnimationState::Fail, false);
}
