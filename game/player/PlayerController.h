// The avatar's free-roam movement for book levels: a floating virtual joystick turns the avatar
// toward the drag as seen through the main camera and runs it forward, with gravity, while playing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerAnimationState.h"

#include <glm/glm.hpp>

class PlayerAnimationController;

// Acts only while the game manager is PLAYING: in other states nothing is read, moved or played.
// Any drag longer than 0.1 pixel runs at full speed; the strength only scales the turn target.
class PlayerController : public engine::Component {
public:
    // The first PlayerController of the loaded scene, found on demand.
    static PlayerController* Instance();

    float m_initSpeed = 6.0f;
    float m_rotateSpeed = 15.0f;
    engine::Handle<engine::CharacterController> m_characterController;
    engine::Handle<PlayerAnimationController> m_playerAnimationController;
    glm::vec2 m_initMousePos{0.0f, 0.0f};
    float m_touchDistMinSensitivity = 0.025f;
    float m_touchDistMaxSensitivity = 0.34f;
    float m_touchDistCenterPull = 0.05f;
    glm::vec3 m_velocity{0.0f, 0.0f, 0.0f};
    float m_gravity = -9.8f;

    void OnStart() override;
    void OnUpdate() override;

    void RandomMove();
    // Turns toward a ground direction (x, and z as y) about the world up axis, the shortest way, by
    // frame time * m_rotateSpeed of the remaining angle.
    void Turn(glm::vec2 desiredDirection);
    void PlayAnim(PlayerAnimationState anim, bool force);
    void OnVictory();
    void PlayDead();
    void Revive();

    static void Reflect(engine::TypeBuilder<PlayerController>& t);

private:
    static inline engine::Handle<PlayerController> m_instance;
};
