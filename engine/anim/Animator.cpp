/*
 * Turns a definition given by names into indexes, then plays it frame by frame. Resolve must run
 * before anything else, as it builds the transitions, parameter values and report flags that the
 * other methods index. Advance then moves the clocks, raises the events passed, may take one
 * transition and applies the pose, in that order. Play and TakeTransition both change state
 * through Enter, whose entry counter tells a running Advance that an event handler has switched
 * states.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator, "Animator");

namespace {
// More loops than this in one frame raise only the last ones' events.
constexpr int kMostLoopsPerFrame = 4;
} // namespace

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("States", &Animator::m_states)
        .Field("Parameters", &Animator::m_parameters)
        .Field("Transitions", &Animator::m_transitions)
        .Field("DefaultState", &Animator::m_defaultState)
        .Field("Speed", &Animator::m_speed)
        .Field("CrossFadeTime", &Animator::m_crossFadeTime)
        .Field("Clips", &Animator::m_clips);
}

void Animator::SetClips(std::vector<AssetRef<PoseClip>> clips) {
    m_clips = std::move(clips);
    m_pose.Invalidate();
}

void Animator::SetDefinition(std::vector<AnimatorState> states, std::vector<AnimatorParameter> parameters,
                             std::vector<AnimatorTransition> transitions, std::string defaultState) {
    m_states = std::move(states);
    m_parameters = std::move(parameters);
    m_transitions = std::move(transitions);
    m_defaultState = std::move(defaultState);
    // The indexes and flags built from the old definition no longer fit the new one.
    Resolve();
}

void Animator::OnCreate() {
    // Fields filled through Reflect do not pass through SetDefinition, so their names are resolved
    // here.
    Resolve();
}

void Animator::OnEnable() {
    // The flag pairs each Add with one Remove, even if enabling or disabling is repeated.
    if (!m_inSystem) {
        GetGameObject().GetWorld().GetSystem<AnimatorSystem>().Add(*this);
        m_inSystem = true;
    }
}

void Animator::OnDisable() {
    if (m_inSystem) {
        GetGameObject().GetWorld().GetSystem<AnimatorSystem>().Remove(*this);
        m_inSystem = false;
    }
}

// The first match wins when names repeat; -1 means there is none.
int Animator::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::Resolve() {
    const std::string owner = "[Animator] - " + GetGameObject().Name() + ": ";
    for (AnimatorState& state : m_states) {
        // RaiseBetween walks events by index, so this order makes them fire by time. The stable
        // sort keeps events at the same time in the order given.
        std::stable_sort(state.clip.events.begin(), state.clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    m_resolved.clear();
    for (const AnimatorTransition& transition : m_transitions) {
        Resolved resolved;
        resolved.from = transition.from.empty() ? -1 : StateIndex(transition.from);
        resolved.to = StateIndex(transition.to);
        if (!transition.from.empty() && resolved.from < 0) {
            Log::Error(owner + "a transition leaves the unknown state \"" + transition.from + "\".");
            // An unknown source also has from at -1, which would otherwise mean any state. Setting
            // to to -1 makes TakeTransition skip the transition.
            resolved.to = -1;
        } else if (resolved.to < 0) {
            Log::Error(owner + "a transition leads to the unknown state \"" + transition.to + "\".");
        }
        for (const AnimatorCondition& condition : transition.conditions) {
            const int parameter = ParameterIndex(condition.parameter);
            if (parameter < 0) {
                Log::Error(owner + "a transition tests the unknown parameter \"" + condition.parameter +
                           "\".");
                resolved.to = -1;
            }
            // A parameter of -1 may be stored here but is not used as an index, because to is then
            // -1 as well.
            resolved.conditions.emplace_back(parameter, condition.value);
        }
        // Unusable transitions are kept too, since TakeTransition pairs m_resolved[i] with
        // m_transitions[i].
        m_resolved.push_back(std::move(resolved));
    }
    m_values.clear();
    for (const AnimatorParameter& parameter : m_parameters) {
        m_values.push_back(parameter.defaultValue ? 1 : 0);
    }
    // One flag per event of each state, so an event without a receiver is logged once until the
    // next Resolve.
    m_unhandledReported.clear();
    for (const AnimatorState& state : m_states) {
        m_unhandledReported.emplace_back(state.clip.events.size(), 0);
    }

    m_pose.Invalidate();
    m_current = -1;
    m_previous = -1;
    m_entries = 0;
    // Also empties the history, whose entries are indexes into the former states.
    m_eventsRaised = 0;
    if (m_states.empty()) {
        return;
    }
    int initial = m_defaultState.empty() ? 0 : StateIndex(m_defaultState);
    if (initial < 0) {
        Log::Error(owner + "the default state \"" + m_defaultState + "\" is not one of its states.");
        initial = 0;
    }
    Enter(initial, 0.0f, 0.0f);
    // Enter has just counted the initial state, which is not meant to show as an entry.
    m_entries = 0;
}

// With a fade, the current state and its clock become the ones fading out; a state already fading
// out is dropped. Without one, any running fade ends at once. m_previous is set only along with a
// positive m_fadeDuration, so FadeWeight does not divide by zero.
void Animator::Enter(int state, float normalizedTime, float fade) {
    if (fade > 0.0f && m_current >= 0) {
        m_previous = m_current;
        m_previousTime = m_time;
        m_fadeDuration = fade;
        m_fadeElapsed = 0.0f;
    } else {
        m_previous = -1;
    }
    m_current = state;
    // A normalizedTime of 0.5 in a 2 s clip starts at 1 s; negative values start at 0.
    m_time = std::max(normalizedTime, 0.0f) * m_states[static_cast<std::size_t>(state)].clip.length;
    // Lets the next Advance include an event lying exactly at the starting time.
    m_justEntered = true;
    ++m_entries;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int state = StateIndex(stateName);
    if (state < 0) {
        Log::Warning("[Animator] - " + GetGameObject().Name() + ": there is no state \"" +
                     std::string(stateName) + "\".");
        return;
    }
    // Naming the current state is allowed and restarts it.
    Enter(state, normalizedTime, m_crossFadeTime);
}

bool Animator::HasState(std::string_view stateName) const {
    return StateIndex(stateName) >= 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int parameter = ParameterIndex(name);
    if (parameter < 0) {
        Log::Warning("[Animator] - " + GetGameObject().Name() + ": there is no parameter \"" +
                     std::string(name) + "\".");
        return;
    }
    m_values[static_cast<std::size_t>(parameter)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int parameter = ParameterIndex(name);
    return parameter >= 0 && m_values[static_cast<std::size_t>(parameter)] != 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return ParameterIndex(name) >= 0;
}

const AnimatorState* Animator::CurrentState() const {
    return m_current >= 0 ? &m_states[static_cast<std::size_t>(m_current)] : nullptr;
}

std::string_view Animator::CurrentStateName() const {
    const AnimatorState* state = CurrentState();
    return state != nullptr ? std::string_view(state->name) : std::string_view();
}

float Animator::NormalizedTime() const {
    const AnimatorState* state = CurrentState();
    // m_time is not wrapped, so 5 s into a looping 2 s clip gives 2.5.
    return state != nullptr ? m_time / state->clip.length : 0.0f;
}

float Animator::ClipTime() const {
    const AnimatorState* state = CurrentState();
    if (state == nullptr) {
        return 0.0f;
    }
    // A clip that does not loop holds at its end: 5 s into a 2 s clip gives 2.
    return state->clip.loop ? math::Repeat(m_time, state->clip.length) : std::min(m_time, state->clip.length);
}

const AnimatorState* Animator::FadingFrom() const {
    return m_previous >= 0 ? &m_states[static_cast<std::size_t>(m_previous)] : nullptr;
}

float Animator::FadingFromClipTime() const {
    const AnimatorState* state = FadingFrom();
    if (state == nullptr) {
        return 0.0f;
    }
    return state->clip.loop ? math::Repeat(m_previousTime, state->clip.length)
                            : std::min(m_previousTime, state->clip.length);
}

float Animator::FadeWeight() const {
    // 0.1 s into a 0.4 s fade gives 0.25; with no fade the current state has full weight.
    return m_previous >= 0 ? math::Clamp01(m_fadeElapsed / m_fadeDuration) : 1.0f;
}

int Animator::RecentEventCount() const {
    return static_cast<int>(std::min<long long>(m_eventsRaised, kEventHistory));
}

const AnimationEvent& Animator::RecentEvent(int index) const {
    // The history is a ring, and index must lie from 0 to RecentEventCount() - 1. After 20 events
    // the count is 16, so index 0 reads slot 4, the oldest kept, and index 15 reads slot 19 % 16 =
    // 3, the latest.
    const Raised& raised =
        m_history[static_cast<std::size_t>((m_eventsRaised - RecentEventCount() + index) % kEventHistory)];
    return m_states[static_cast<std::size_t>(raised.state)]
        .clip.events[static_cast<std::size_t>(raised.event)];
}

std::string_view Animator::RecentEventState(int index) const {
    const Raised& raised =
        m_history[static_cast<std::size_t>((m_eventsRaised - RecentEventCount() + index) % kEventHistory)];
    return m_states[static_cast<std::size_t>(raised.state)].name;
}

void Animator::Advance(float deltaTime) {
    if (m_current < 0) {
        return;
    }
    if (m_previous >= 0) {
        // The fade runs on plain frame time, while the clip underneath also follows both speeds.
        m_fadeElapsed += deltaTime;
        m_previousTime += deltaTime * m_speed * m_states[static_cast<std::size_t>(m_previous)].speed;
        if (m_fadeElapsed >= m_fadeDuration) {
            m_previous = -1;
        }
    }
    const float from = m_time;
    m_time += deltaTime * m_speed * m_states[static_cast<std::size_t>(m_current)].speed;
    // Copied and cleared before events are raised, because a handler may call Play, which sets the
    // flag again for the next frame.
    const bool inclusive = m_justEntered;
    m_justEntered = false;
    const long long entries = m_entries;
    RaiseBetween(from, m_time, inclusive);
    // If a handler has entered a state, that choice stands and no transition is tested until the
    // next frame.
    if (m_entries == entries) {
        TakeTransition();
    }
    // Comes last, so the joints show the state this frame ended in.
    m_pose.Apply(*this);
}

void Animator::RaiseBetween(float from, float to, bool inclusive) {
    const AnimationClip& clip = m_states[static_cast<std::size_t>(m_current)].clip;
    if (clip.events.empty()) {
        return;
    }
    const long long entries = m_entries;
    // Leaving out from itself keeps an event on a frame boundary from firing in both frames. When
    // time runs backwards nothing passes, as no time is above from and also at most to.
    const auto passed = [&](float at) { return (at > from || (inclusive && at == from)) && at <= to; };
    if (!clip.loop) {
        for (std::size_t i = 0; i < clip.events.size(); ++i) {
            if (passed(clip.events[i].time)) {
                Raise(static_cast<int>(i));
                // A changed count means a handler entered a state, perhaps the same one again, so
                // the remaining events belong to a run that is over.
                if (m_entries != entries) {
                    return;
                }
            }
        }
        return;
    }
    const auto last = static_cast<long long>(std::floor(to / clip.length));
    // Moving from 3 to 5 in a 2 s clip visits cycles 1 and 2; an event at 0.5 falls at 2.5 and
    // 4.5, and only 4.5 fires. A jump from 0 to 20 has last at 10 and starts at cycle 6 instead of
    // 0.
    const long long first =
        std::max(static_cast<long long>(std::floor(from / clip.length)), last - kMostLoopsPerFrame);
    for (long long cycle = first; cycle <= last; ++cycle) {
        const float start = static_cast<float>(cycle) * clip.length;
        for (std::size_t i = 0; i < clip.events.size(); ++i) {
            if (passed(start + clip.events[i].time)) {
                Raise(static_cast<int>(i));
                if (m_entries != entries) {
                    return;
                }
            }
        }
    }
}

void Animator::Raise(int event) {
    // Kept aside because a handler may change m_current, while the report below concerns the state
    // that raised the event.
    const auto state = static_cast<std::size_t>(m_current);
    // Recorded before the handlers run, so they already find this event in the history.
    m_history[static_cast<std::size_t>(m_eventsRaised % kEventHistory)] = {m_current, event};
    ++m_eventsRaised;
    const AnimationEvent& raised = m_states[state].clip.events[static_cast<std::size_t>(event)];
    GameObject& object = GetGameObject();
    bool handled = false;
    // By index: a handler may add components to the object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        // typeid on the reference yields the component's dynamic type, the one its handler was
        // registered under.
        if (AnimationEventHandler handler =
                AnimationEventHandlers::Find(typeid(component), raised.functionName)) {
            handled = true;
            handler(component, raised);
        }
    }
    unsigned char& reported = m_unhandledReported[state][static_cast<std::size_t>(event)];
    if (!handled && reported == 0) {
        reported = 1;
        Log::Error("[Animator] - " + object.Name() + ": the animation event \"" + raised.functionName +
                   "\" of state \"" + m_states[state].name + "\" has no receiver.");
    }
}

void Animator::TakeTransition() {
    for (std::size_t i = 0; i < m_resolved.size(); ++i) {
        const Resolved& resolved = m_resolved[i];
        // Skips unusable transitions and those leaving another state. One from any state is also
        // skipped when its target is current, or it would restart that state every frame while its
        // conditions hold; a transition naming the same state at both ends is still allowed.
        if (resolved.to < 0 || (resolved.from >= 0 && resolved.from != m_current) ||
            (resolved.from < 0 && resolved.to == m_current)) {
            continue;
        }
        // A transition without conditions holds at once, leaving just the exit time to wait for.
        bool holds = true;
        for (const auto& [parameter, value] : resolved.conditions) {
            holds = holds && (m_values[static_cast<std::size_t>(parameter)] != 0) == value;
        }
        const AnimatorTransition& transition = m_transitions[i];
        // Exit time is in clip lengths: 0.9 with a 2 s clip waits until 1.8 s have played.
        if (!holds || (transition.hasExitTime && NormalizedTime() < transition.exitTime)) {
            continue;
        }
        // Uses the transition's own fade, not m_crossFadeTime, and returns so that the first match
        // wins.
        Enter(resolved.to, 0.0f, transition.duration);
        return;
    }
}

} // namespace engine
