// The avatar's swipe movement for runner levels: while playing it runs along world +z on its own and
// a horizontal drag slides it within the scene's lane, the model turning briefly toward the slide.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerAnimationState.h"

#include <glm/glm.hpp>

class PlayerAnimationController;

// A press is recorded and the camera target kept at the avatar's z in every state; everything
// else happens only while the game manager is PLAYING. The lateral gain multiplies the frame's
// pixel movement by the frame time (0.005 world units a pixel at 60 frames a second). No gravity.
class PlayerSwipeController : public engine::Component {
public:
    float m_initSpeed = 6.0f;
    // The lane: (minimum x, maximum x).
    glm::vec2 m_xLimit{0.0f, 0.0f};
    engine::Handle<engine::CharacterController> m_characterController;
    engine::Handle<engine::Transform> m_camTarget;
    engine::Handle<engine::Transform> m_modelRoot;
    engine::Handle<PlayerAnimationController> m_playerAnimationController;
    glm::vec3 m_lastMousePos{0.0f, 0.0f, 0.0f};
    float m_lastPosX = 0.0f;
    float m_lastDeltaX = 0.0f;

    void OnStart() override;
    void OnUpdate() override;

    void Move();
    void SyncCamTarget();
    // Turns the model 25 degrees toward the side of a lateral step (negative: toward greater x),
    // or straight for 0, when the step's sign differs from the last one's.
    void TurnModelRoot(float deltaX);
    void PlayAnim(PlayerAnimationState anim, bool force);
    void OnVictory();
    void PlayDead();

    static void Reflect(engine::TypeBuilder<PlayerSwipeController>& t);
};
