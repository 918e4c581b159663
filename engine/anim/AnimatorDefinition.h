// What an animator is made of: states that play clips of known length, boolean parameters and the
// transitions between states, as content files write them.
#pragma once

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A clip is known by its name (poses are looked up by it), its length and whether it loops.
struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    // In rising time order once the animator has taken them.
    std::vector<AnimationEvent> events;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;
};

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

// Leaves `from` (any state when empty, though never for the state it leads to) for `to` once every
// condition holds and, with an exit time, once the state has played that many clip lengths.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds over which the new state fades in over the old one.
    float duration = 0.0f;
};

// Content forms:
//   state:      {"name": "Run", "clip": "Run", "length": 0.6, "loop": true, "speed": 1,
//                "events": [{"time": 0.3, "function": "OnAnimationStart", "string": "Loop",
//                            "float": 0, "int": 0}]}   ("clip" defaults to the state's name)
//   parameter:  "Run" or {"name": "Run", "default": false}
//   transition: {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "value": true}],
//                "exitTime": 0.9, "duration": 0.15}     (no "from": any state; no "exitTime": none)
template <>
struct FieldCodec<AnimatorState> : CopyByValue<AnimatorState> {
    static std::optional<std::string> Read(AnimatorState& out, const nlohmann::json& json,
                                           const ReadContext&);
};
template <>
struct FieldCodec<AnimatorParameter> : CopyByValue<AnimatorParameter> {
    static std::optional<std::string> Read(AnimatorParameter& out, const nlohmann::json& json,
                                           const ReadContext&);
};
template <>
struct FieldCodec<AnimatorTransition> : CopyByValue<AnimatorTransition> {
    static std::optional<std::string> Read(AnimatorTransition& out, const nlohmann::json& json,
                                           const ReadContext&);
};

} // namespace engine
