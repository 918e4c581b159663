// What a recorded session started from, kept in its replay file so that the file alone replays it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

// Every part is optional. In a replay file:
//   "start": {"scene": "Boot", "mode": "runner", "seed": 7, "store": {"LEVEL_DATA_KEY": 3}}
// `mode` is the application's choice of game scheme, `store` the persistent integers the session
// found when it began.
struct ReplayStart {
    std::string scene;
    std::string mode;
    std::optional<std::uint64_t> seed;
    std::map<std::string, std::int32_t> store;

    bool Empty() const { return scene.empty() && mode.empty() && !seed && store.empty(); }

    // Reads the "start" entry; returns what is wrong with it, or nothing.
    static std::optional<std::string> Read(const nlohmann::json& json, ReplayStart& out);
    nlohmann::ordered_json ToJson() const;

    friend bool operator==(const ReplayStart&, const ReplayStart&) = default;
};

} // namespace engine
