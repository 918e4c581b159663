// Reads the line a stored replay takes as a plan, so that it can be played again with a player's
// reaction times and aim errors.
#pragma once

#include "engine/input/Replay.h"
#include "tools/solver/Run.h"
#include "tools/solver/Session.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace solver {

struct Traced {
    Kind kind = Kind::Book;
    std::int32_t level = 1;
    std::uint64_t seed = 1;
    // Book: where the avatar stood as each page landed. Runner: its lane position at the end of
    // each half second of play.
    Plan plan;
    // What the replay itself comes to.
    Result result = Result::Playing;
};

// Plays the replay from the start it names; empty when it names no game or never reaches play.
std::optional<Traced> Trace(const std::filesystem::path& contentDir, const engine::Replay& replay);

} // namespace solver
