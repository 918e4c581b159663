// What a run of the game starts from (the command line, filled in by what a replay says its session
// started from), and the game's part of the state line a run ends with.
#pragma once

#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/input/Replay.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace app {

struct StartPlan {
    std::string scene;
    std::string mode;
    std::uint64_t seed = 1;
    std::map<std::string, std::int32_t> store;
};

// The command line wins where it says something; a replay's start fills in the rest.
StartPlan PlanStart(const Options& options, const engine::Replay* replay);
// Points the boot at the scheme's game scene.
void ApplyMode(const StartPlan& plan);
// Writes the start's stored values before the first scene loads.
void ApplyStore(engine::World& world, const StartPlan& plan);

// What the session starts from as a replay records it: the plan, with the stored level found.
engine::ReplayStart RecordedStart(engine::World& world, const StartPlan& plan);

// "gameState" (the game manager's state, or null without one) and "storedLevel".
void AddGameSummary(engine::World& world, nlohmann::ordered_json& line);

} // namespace app
