// What a run of the game starts from (the command line, filled in by what a replay says its session
// started from), and the game's part of the state line a run ends with.
#pragma once

#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/input/Replay.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct StartPlan {
    std::string scene;
    std::string mode;
    std::uint64_t seed = 1;
    std::map<std::string, std::int32_t> store;
    // The level the session plays from, off the store; none plays the stored level.
    std::optional<std::int32_t> level;
};

// The replay --replay names, or null without one; false, with the reason said on `err`, when it
// cannot be read. A replay that had to be cut is said on `err` too.
bool LoadReplay(const Options& options, std::ostream& err, std::unique_ptr<engine::Replay>& replay);

// The command line wins where it says something; a replay's start fills in the rest. Without a
// seed from either, a live run (a window or a page) takes a fresh one, so the levels drawn past the
// designed ones differ from launch to launch, and a headless run takes 1, so that tests and tools
// repeat.
StartPlan PlanStart(const Options& options, const engine::Replay* replay);
// A seed from the system's entropy (the clock where there is none), below 2^53 so that a page's
// script reads it exactly.
std::uint64_t FreshSeed();
// Points the boot at the scheme's game scene, and the game at the plan's level.
void ApplyMode(const StartPlan& plan);
// Writes the start's stored values before the first scene loads.
void ApplyStore(engine::World& world, const StartPlan& plan);

// What the session starts from as a replay records it: the plan, with the level it starts at.
engine::ReplayStart RecordedStart(engine::World& world, const StartPlan& plan);

// The world a run plays in: its content, its store and its seed.
engine::WorldSettings WorldSettingsFor(const Options& options, const std::filesystem::path& contentDir,
                                       const StartPlan& plan);
// Writes the plan's stored values and loads its scene, after noting in `recorded` what a recording
// of the run starts from; false, said on `err`, when the scene is missing or cannot be loaded.
bool OpenStartScene(engine::World& world, const StartPlan& plan, const std::filesystem::path& contentDir,
                    std::ostream& err, engine::ReplayStart& recorded);

// The line a run ends with: scene, frames, seed, objects, hash, the draw calls of a run that draws,
// "gameState" (the game manager's state, or null without one), "level" (the level it built, or
// null without one) and "storedLevel".
nlohmann::ordered_json StateLine(engine::World& world, int frames, std::uint64_t seed,
                                 std::optional<int> drawCalls = std::nullopt);

} // namespace app
