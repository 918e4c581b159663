// A thin front for the avatar model's animator: plays a state by its name and drops repeated
// requests for the state it asked for last.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "game/player/PlayerAnimationState.h"

// It remembers only the last request, not what the animator shows: an unforced Idle before any
// other request plays nothing, since Idle is what it starts out remembering.
class PlayerAnimationController : public engine::Component {
public:
    engine::Handle<engine::Animator> m_animation;
    PlayerAnimationState m_animationState = PlayerAnimationState::Idle;

    // Plays the state when forced or when it differs from the last request; remembers it either way.
    void PlayAnim(PlayerAnimationState state, bool force);
    // Sets the boolean parameter named after the state, for animators that move on parameters.
    void TransferAnim(PlayerAnimationState state);

    static void Reflect(engine::TypeBuilder<PlayerAnimationController>& t);
};
