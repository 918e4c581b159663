// The avatar's root: makes one of its two movement components live for the level's control scheme,
// and turns a win or a defeat into the dance or the fail animation and the death effect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"

#include <cstdint>

class PlayerAnimationController;
class PlayerController;
class PlayerSwipeController;

class Player : public engine::Component {
public:
    enum class ControllerType : std::int32_t {
        JoyStick = 0, // free-roam touch movement, book levels
        Swipe = 1,    // swipe lane movement, runner levels
    };

    engine::Handle<PlayerController> m_playerController;
    engine::Handle<PlayerSwipeController> m_playerSwipeController;
    // Inactive until a defeat; nothing turns it off again.
    engine::Handle<engine::GameObject> m_deathFx;
    ControllerType m_controllerType = ControllerType::JoyStick;

    // Disables both movement components, then enables the one of the scheme (none for a value that
    // is neither).
    void SetControllerType(ControllerType controllerType);
    // Dance_1 from the live movement component's animation controller.
    void OnWin();
    // Fail from the live movement component's animation controller, then the death effect.
    void OnTriggerObstacle();

    static void Reflect(engine::TypeBuilder<Player>& t);

private:
    // The animation controller of the movement component of m_controllerType, or null.
    PlayerAnimationController* LiveAnimationController() const;
};
