/*
 * Maps animation states to their names and passes them to the animator. PlayAnim plays a state by
 * name and remembers the request, while TransferAnim sets the parameter of that name and leaves
 * the memory alone. The state names are also registered with the reflection system, and the event
 * receiver's two handlers with the animation events.
 */
#include "engine/core/Reflection.h"
#include "game/player/AnimationEventReceiver.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerAnimationState.h"

#include <string>

ENGINE_REGISTER_COMPONENT(PlayerAnimationController, "PlayerAnimationController");
ENGINE_REGISTER_COMPONENT(AnimationEventReceiver, "AnimationEventReceiver");
ENGINE_REGISTER_ANIMATION_EVENT(AnimationEventReceiver, OnAnimationStart);
ENGINE_REGISTER_ANIMATION_EVENT(AnimationEventReceiver, OnAnimationEnd);

namespace {
const bool g_stateNames =
    engine::RegisterEnum<PlayerAnimationState>({{"Idle", PlayerAnimationState::Idle},
                                                {"Run", PlayerAnimationState::Run},
                                                {"RunFast", PlayerAnimationState::RunFast},
                                                {"RunSlow", PlayerAnimationState::RunSlow},
                                                {"Dance_1", PlayerAnimationState::Dance_1},
                                                {"Dance_2", PlayerAnimationState::Dance_2},
                                                {"Fail", PlayerAnimationState::Fail}});

// Indexed by the enumeration's value, so the order must match it: RunSlow is 3 and kNames[3] is
// "RunSlow". A new state needs an entry here and in the registration above.
constexpr std::string_view kNames[] = {"Idle", "Run", "RunFast", "RunSlow", "Dance_1", "Dance_2", "Fail"};
} // namespace

std::string PlayerAnimationStateName(PlayerAnimationState state) {
    const auto index = static_cast<std::int32_t>(state);
    // Both ends are checked because a cast can put any number in the enumeration; 9 comes back as
    // "9".
    if (index >= 0 && index < static_cast<std::int32_t>(std::size(kNames))) {
        return std::string(kNames[index]);
    }
    return std::to_string(index);
}

void PlayerAnimationController::Reflect(engine::TypeBuilder<PlayerAnimationController>& t) {
    t.Field(ENGINE_FIELD(m_animation)).Field(ENGINE_FIELD(m_animationState));
}

void PlayerAnimationController::PlayAnim(PlayerAnimationState state, bool force) {
    if ((force || state != m_animationState) && m_animation) {
        m_animation->Play(PlayerAnimationStateName(state));
    }
    // Recorded even when nothing was played, so without an animator a request still counts, and
    // repeating it unforced later plays nothing.
    m_animationState = state;
}

void PlayerAnimationController::TransferAnim(PlayerAnimationState state) {
    if (m_animation) {
        // Sets the parameter to true and clears no other. m_animationState is untouched, so the
        // next PlayAnim still compares with the last PlayAnim request.
        m_animation->SetBool(PlayerAnimationStateName(state), true);
    }
}

void AnimationEventReceiver::OnAnimationStart(const engine::AnimationEvent&) {}

void AnimationEventReceiver::OnAnimationEnd(const engine::AnimationEvent&) {}
