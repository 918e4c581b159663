/*
 * Switches between the two movement components and sends the outcome of a level to the animation
 * controller of the chosen one. SetControllerType records the scheme in m_controllerType, and
 * OnWin and OnTriggerObstacle later use that field to find the animation controller. Writing the
 * field alone changes where animations go but enables nothing.
 */
#include "game/player/Player.h"

#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSwipeController.h"

ENGINE_REGISTER_COMPONENT(Player, "Player");

namespace {
// The variable exists so that its initializer registers the value names before they are needed by
// name.
const bool g_controllerTypes = engine::RegisterEnum<Player::ControllerType>(
    {{"JoyStick", Player::ControllerType::JoyStick}, {"Swipe", Player::ControllerType::Swipe}});
} // namespace

void Player::Reflect(engine::TypeBuilder<Player>& t) {
    t.Field(ENGINE_FIELD(m_playerController))
        .Field(ENGINE_FIELD(m_playerSwipeController))
        .Field(ENGINE_FIELD(m_deathFx))
        .Field(ENGINE_FIELD(m_controllerType));
}

void Player::SetControllerType(ControllerType controllerType) {
    // Both are switched off before one is switched on, so the two never stay enabled together,
    // whichever was live before.
    if (m_playerController) {
        m_playerController->SetEnabled(false);
    }
    if (m_playerSwipeController) {
        m_playerSwipeController->SetEnabled(false);
    }
    if (controllerType == ControllerType::Swipe && m_playerSwipeController) {
        m_playerSwipeController->SetEnabled(true);
    } else if (controllerType == ControllerType::JoyStick && m_playerController) {
        m_playerController->SetEnabled(true);
    }
    // Stored even when the scheme's component is missing; LiveAnimationController then returns
    // null and no animation plays.
    m_controllerType = controllerType;
}

PlayerAnimationController* Player::LiveAnimationController() const {
    switch (m_controllerType) {
    case ControllerType::JoyStick:
        return m_playerController ? m_playerController->m_playerAnimationController.Get() : nullptr;
    case ControllerType::Swipe:
        return m_playerSwipeController ? m_playerSwipeController->m_playerAnimationController.Get() : nullptr;
    }
    return nullptr;
}

void Player::OnWin() {
    if (PlayerAnimationController* animation = LiveAnimationController()) {
        animation->PlayAnim(PlayerAnimationState::Dance_1, false);
    }
}

void Player::OnTriggerObstacle() {
    if (PlayerAnimationController* animation = LiveAnimationController()) {
        animation->PlayAnim(PlayerAnimationState::Fail, false);
    }
    // Independent of the animation: the effect shows even when no animation controller was found.
    if (m_deathFx) {
        m_deathFx->SetActive(true);
    }
}
