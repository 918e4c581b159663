/*
 * Turns parsed JSON into animator states, parameters and transitions, returning an error text, or
 * nothing when the value was good. Each Read refuses unknown keys, fills a local object through
 * the small helpers and moves it into `out` as its last step, so a failed read leaves `out` as it
 * was. An absent optional key leaves the member's initial value standing. Errors inside a list get
 * the entry's index put in front on the way out. Each reader sees one object alone, so a
 * transition's state and parameter names are not matched against anything here.
 */
#include "engine/anim/AnimatorDefinition.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

namespace engine {

namespace {

// Checks that `json` is an object holding only the given keys.
std::optional<std::string> OnlyKeys(const nlohmann::json& json,
                                    std::initializer_list<std::string_view> keys) {
    // find() on a JSON value that is not an object returns end(), so without this check a number
    // or a list would look to the helpers like an object with every key missing.
    if (!json.is_object()) {
        return "expected an object";
    }
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (std::string_view allowed : keys) {
            known = known || key == allowed;
        }
        if (!known) {
            // Refusing the key reports a misspelt optional one, which would otherwise leave its
            // default in force without a word.
            return "unknown key \"" + key + "\"";
        }
    }
    return std::nullopt;
}

// `required` only decides what an absent key means. A key that is present must hold a non-empty
// string either way, so `"from": ""` is an error although leaving "from" out is not.
std::optional<std::string> Text(const nlohmann::json& json, const char* key, std::string& out,
                                bool required) {
    const auto it = json.find(key);
    if (it == json.end()) {
        return required ? std::optional<std::string>(std::string("\"") + key + "\" is missing")
                        : std::nullopt;
    }
    if (!it->is_string() || it->get<std::string>().empty()) {
        return std::string("\"") + key + "\" must be a name";
    }
    out = it->get<std::string>();
    return std::nullopt;
}

// An absent key leaves `out` alone, so the caller's default stands. `least` itself is accepted.
std::optional<std::string> Number(const nlohmann::json& json, const char* key, float& out, float least) {
    const auto it = json.find(key);
    if (it == json.end()) {
        return std::nullopt;
    }
    // Compared as a double, before narrowing: -1e-60 is refused against a least of 0, though as a
    // float it would round to -0 and pass.
    if (!IsContentFloat(*it) || it->get<double>() < least) {
        return std::string("\"") + key + "\" must be a number of at least " + std::to_string(least);
    }
    out = it->get<float>();
    return std::nullopt;
}

// Takes only JSON booleans, so 0, 1 and "true" are errors. An absent key leaves `out` alone.
std::optional<std::string> Flag(const nlohmann::json& json, const char* key, bool& out) {
    const auto it = json.find(key);
    if (it == json.end()) {
        return std::nullopt;
    }
    if (!it->is_boolean()) {
        return std::string("\"") + key + "\" must be true or false";
    }
    out = it->get<bool>();
    return std::nullopt;
}

// Writes straight into `out`, so an error can leave it half filled; the caller passes a scratch
// event and drops it on failure.
std::optional<std::string> ReadEvent(AnimationEvent& out, const nlohmann::json& json) {
    if (auto error = OnlyKeys(json, {"time", "function", "string", "float", "int"})) {
        return error;
    }
    if (auto error = Number(json, "time", out.time, 0.0f)) {
        return error;
    }
    if (auto error = Text(json, "function", out.functionName, true)) {
        return error;
    }
    // Read by hand because Text refuses an empty string, which is a valid parameter here.
    if (const auto it = json.find("string"); it != json.end()) {
        if (!it->is_string()) {
            return "\"string\" must be a string";
        }
        out.stringParameter = it->get<std::string>();
    }
    // Number would impose a lower bound, while this parameter may be negative.
    if (const auto it = json.find("float"); it != json.end()) {
        if (!IsContentFloat(*it)) {
            return "\"float\" must be a number within a float's range";
        }
        out.floatParameter = it->get<float>();
    }
    if (const auto it = json.find("int"); it != json.end()) {
        int value = 0;
        if (auto error = FieldCodec<int>::Read(value, *it, ReadContext{})) {
            return "\"int\": " + *error;
        }
        out.intParameter = value;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FieldCodec<AnimatorState>::Read(AnimatorState& out, const nlohmann::json& json,
                                                           const ReadContext&) {
    if (auto error = OnlyKeys(json, {"name", "clip", "length", "loop", "speed", "events"})) {
        return error;
    }
    AnimatorState state;
    if (auto error = Text(json, "name", state.name, true)) {
        return error;
    }
    // The default has to be in place before "clip" is read, because Text does not touch it when
    // the key is absent: {"name": "Run"} plays clip "Run".
    state.clip.name = state.name;
    if (auto error = Text(json, "clip", state.clip.name, false)) {
        return error;
    }
    if (auto error = Number(json, "length", state.clip.length, 0.0f)) {
        return error;
    }
    // Number accepts its own bound, so a length of 0 gets through it and is caught here. With no
    // "length" the clip keeps 1 second.
    if (state.clip.length <= 0.0f) {
        return "\"length\" must be above 0";
    }
    if (auto error = Flag(json, "loop", state.clip.loop)) {
        return error;
    }
    if (auto error = Number(json, "speed", state.speed, 0.0f)) {
        return error;
    }
    if (const auto it = json.find("events"); it != json.end()) {
        if (!it->is_array()) {
            return "\"events\" must be a list";
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            AnimationEvent event;
            if (auto error = ReadEvent(event, (*it)[i])) {
                return "event " + std::to_string(i) + ": " + *error;
            }
            // Relies on "length" having been read already. The end itself is allowed: in a clip of
            // 0.6 an event at 0.6 passes and one at 0.61 does not. Events are kept in file order.
            if (event.time > state.clip.length) {
                return "event " + std::to_string(i) + ": its time is past the clip's length";
            }
            state.clip.events.push_back(std::move(event));
        }
    }
    out = std::move(state);
    return std::nullopt;
}

std::optional<std::string>
FieldCodec<AnimatorParameter>::Read(AnimatorParameter& out, const nlohmann::json& json, const ReadContext&) {
    AnimatorParameter parameter;
    // The short form: "Run" gives the same parameter as {"name": "Run"}, with a default of false.
    if (json.is_string()) {
        if (json.get<std::string>().empty()) {
            return "a parameter needs a name";
        }
        parameter.name = json.get<std::string>();
    } else {
        if (auto error = OnlyKeys(json, {"name", "default"})) {
            return error;
        }
        if (auto error = Text(json, "name", parameter.name, true)) {
            return error;
        }
        if (auto error = Flag(json, "default", parameter.defaultValue)) {
            return error;
        }
    }
    out = std::move(parameter);
    return std::nullopt;
}

std::optional<std::string> FieldCodec<AnimatorTransition>::Read(AnimatorTransition& out,
                                                                const nlohmann::json& json,
                                                                const ReadContext&) {
    if (auto error = OnlyKeys(json, {"from", "to", "conditions", "exitTime", "duration"})) {
        return error;
    }
    AnimatorTransition transition;
    if (auto error = Text(json, "from", transition.from, false)) {
        return error;
    }
    if (auto error = Text(json, "to", transition.to, true)) {
        return error;
    }
    // The key's presence, not its value, switches the exit time on, so `"exitTime": 0` still
    // counts as having one. There is no upper bound: 2.5 stands for two and a half clip lengths.
    if (json.contains("exitTime")) {
        transition.hasExitTime = true;
        if (auto error = Number(json, "exitTime", transition.exitTime, 0.0f)) {
            return error;
        }
    }
    if (auto error = Number(json, "duration", transition.duration, 0.0f)) {
        return error;
    }
    if (const auto it = json.find("conditions"); it != json.end()) {
        if (!it->is_array()) {
            return "\"conditions\" must be a list";
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& entry = (*it)[i];
            AnimatorCondition condition;
            // The checks are chained through one `error` so that whichever fails first gets the
            // index prefix in a single place. Without "value" the condition keeps true, so
            // {"parameter": "Run"} asks for Run to be set.
            std::optional<std::string> error = OnlyKeys(entry, {"parameter", "value"});
            if (!error) {
                error = Text(entry, "parameter", condition.parameter, true);
            }
            if (!error) {
                error = Flag(entry, "value", condition.value);
            }
            if (error) {
                return "condition " + std::to_string(i) + ": " + *error;
            }
            transition.conditions.push_back(std::move(condition));
        }
    }
    out = std::move(transition);
    return std::nullopt;
}

} // namespace engine
