/*
 * Turns a replay's starting state into JSON and back. Reading checks each entry by name and stops
 * at the first bad one with a message, so an unknown name is an error too. Writing leaves out
 * unset parts, which reading accepts as missing.
 */
#include "engine/input/ReplayStart.h"

#include <limits>

namespace engine {

std::optional<std::string> ReplayStart::Read(const nlohmann::json& json, ReplayStart& out) {
    if (!json.is_object()) {
        return "\"start\" is an object (scene, mode, seed, store)";
    }
    // Filled apart from `out`, which is assigned once every entry has passed, so a failed read
    // leaves it untouched.
    ReplayStart start;
    for (const auto& [name, value] : json.items()) {
        if (name == "scene" || name == "mode") {
            if (!value.is_string() || value.get<std::string>().empty()) {
                return "\"start\": " + name + " is a name";
            }
            (name == "scene" ? start.scene : start.mode) = value.get<std::string>();
        } else if (name == "seed") {
            if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<long long>() >= 0)) {
                return "\"start\": seed is a whole number from 0 up";
            }
            start.seed = value.get<std::uint64_t>();
        } else if (name == "store") {
            if (!value.is_object()) {
                return "\"start\": store is an object of whole numbers";
            }
            for (const auto& [key, number] : value.items()) {
                const bool whole = number.is_number_integer() || number.is_number_unsigned();
                // `whole` is tested before any get, which throws on a non-number. The unsigned
                // test catches values too big for long long: 18446744073709551615 would turn into
                // -1 there and pass both limits.
                if (key.empty() || !whole ||
                    number.get<long long>() < std::numeric_limits<std::int32_t>::min() ||
                    number.get<long long>() > std::numeric_limits<std::int32_t>::max() ||
                    (number.is_number_unsigned() &&
                     number.get<unsigned long long>() > std::numeric_limits<std::int32_t>::max())) {
                    return "\"start\": store \"" + key + "\" is a 32-bit whole number";
                }
                start.store[key] = number.get<std::int32_t>();
            }
        } else {
            return "\"start\" has no \"" + name + "\" (scene, mode, seed or store)";
        }
    }
    out = std::move(start);
    return std::nullopt;
}

nlohmann::ordered_json ReplayStart::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (!scene.empty()) {
        json["scene"] = scene;
    }
    if (!mode.empty()) {
        json["mode"] = mode;
    }
    // Tests for presence, not value: a seed of 0 is written.
    if (seed) {
        json["seed"] = *seed;
    }
    if (!store.empty()) {
        json["store"] = store;
    }
    return json;
}

} // namespace engine
