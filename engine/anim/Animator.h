// A state machine of animation states: plays one clip at a time, moves between states on boolean
// parameters, raises the clips' animation events on its object's components, and poses its joints
// from the pose clips it is given. It runs the same with or without a window, so game logic and
// poses are tested headless and replays stay deterministic.
#pragma once

#include "engine/anim/AnimatorDefinition.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/anim/PoseClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every frame the live animator advances its state's time by the frame time times Speed and the
// state's speed, raises the events its clip passed (an event at 0 on entering the state, and again
// on each loop), then takes the first transition whose conditions hold, in the order they were
// given. An event calls, on every component of the animator's object that registered a handler of
// its name (see AnimationEvent.h), that handler; an event nobody handles is reported once.
// Entering a state starts it from the beginning; with a fade time the new state weighs in from
// 0 to 1 over it while the old one keeps playing underneath.
// After each frame's advance the joints take the pose of the current state's pose clip (the one
// of `Clips` named like the state's clip), blended with the old state's while a fade lasts; see
// AnimatorPose.h.
class Animator final : public Component {
public:
    static constexpr int kEventHistory = 16;

    // Replaces the states, parameters and transitions, and starts again in the default state
    // (the first state when it is empty). Names that do not resolve are reported once.
    void SetDefinition(std::vector<AnimatorState> states, std::vector<AnimatorParameter> parameters,
                       std::vector<AnimatorTransition> transitions, std::string defaultState = {});
    const std::vector<AnimatorState>& States() const { return m_states; }
    const std::vector<AnimatorParameter>& Parameters() const { return m_parameters; }
    const std::vector<AnimatorTransition>& Transitions() const { return m_transitions; }

    // The pose clips the states play, found by name; replacing them binds the joints again.
    const std::vector<AssetRef<PoseClip>>& Clips() const { return m_clips; }
    void SetClips(std::vector<AssetRef<PoseClip>> clips);
    // How many joints the pose clips move, once the first pose has been applied.
    int PosedJointCount() const { return m_pose.JointCount(); }

    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    // The fade that Play uses, in seconds.
    float CrossFadeTime() const { return m_crossFadeTime; }
    void SetCrossFadeTime(float seconds) { m_crossFadeTime = seconds; }

    // Enters the named state at `normalizedTime` clip lengths in, with the CrossFadeTime fade; an
    // unknown name is reported and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    bool HasState(std::string_view stateName) const;
    // An unknown name is reported and changes nothing (GetBool reads false).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Null, and an empty name, before there is any state.
    const AnimatorState* CurrentState() const;
    std::string_view CurrentStateName() const;
    // Seconds the current state has played, speeds applied.
    float StateTime() const { return m_time; }
    // Clip lengths played in the current state, loops counted.
    float NormalizedTime() const;
    // Where the current state is within its clip, in seconds.
    float ClipTime() const;
    // While a state fades in: the state it fades from, and the new state's weight (0 to 1).
    const AnimatorState* FadingFrom() const;
    // Where the state faded from is within its clip, in seconds; 0 when there is no fade.
    float FadingFromClipTime() const;
    float FadeWeight() const;
    // How many times a state was entered, by Play or by a transition, since the definition was set.
    long long StateEntries() const { return m_entries; }

    // Events raised since the definition was set, and the latest ones, oldest first.
    long long EventsRaised() const { return m_eventsRaised; }
    int RecentEventCount() const;
    const AnimationEvent& RecentEvent(int index) const;
    std::string_view RecentEventState(int index) const;

    // One frame of `deltaTime` seconds; the animation phase calls it for every live animator.
    void Advance(float deltaTime);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Animator>& t);

private:
    friend class AnimatorPose;

    struct Resolved {
        int from = -1; // -1: any state
        int to = -1;
        std::vector<std::pair<int, bool>> conditions;
    };
    struct Raised {
        int state = -1;
        int event = -1;
    };

    void Resolve();
    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;
    void Enter(int state, float normalizedTime, float fade);
    // Raises the events of the current state whose times lie in (from, to], or [from, to] when
    // `inclusive`; stops when a handler leaves the state.
    void RaiseBetween(float from, float to, bool inclusive);
    void Raise(int event);
    void TakeTransition();

    // Content-set definition.
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorTransition> m_transitions;
    std::string m_defaultState;
    float m_speed = 1.0f;
    float m_crossFadeTime = 0.0f;
    std::vector<AssetRef<PoseClip>> m_clips;

    // Built from the definition.
    std::vector<Resolved> m_resolved;
    std::vector<unsigned char> m_values;
    std::vector<std::vector<unsigned char>> m_unhandledReported;

    int m_current = -1;
    float m_time = 0.0f;
    bool m_justEntered = false;
    int m_previous = -1;
    float m_previousTime = 0.0f;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
    long long m_entries = 0;
    long long m_eventsRaised = 0;
    std::array<Raised, kEventHistory> m_history{};
    bool m_inSystem = false;
    AnimatorPose m_pose;
};

} // namespace engine
