// Searches pointer input for a level by simulating headless runs: a run that wins it (or, asked to,
// one that walks into an obstacle and loses, or one that never steers), recorded as a replay.
#pragma once

#include "engine/input/Replay.h"
#include "tools/solver/Run.h"
#include "tools/solver/Session.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace solver {

struct Search {
    std::filesystem::path contentDir;
    Kind kind = Kind::Book;
    std::int32_t level = 1;
    std::uint64_t seed = 1;
    bool lose = false;
    // Plays the level without steering at all, to show what standing still comes to.
    bool still = false;
    // Seconds the start screen stays up before the first tap.
    float startWait = 0.0f;
    // Simulated runs allowed before the search gives up.
    int maxRuns = 4000;
};

struct Found {
    Plan plan;
    Outcome outcome;
    engine::Replay replay;
    int runs = 0;
    long long frames = 0;
};

std::optional<Found> Solve(const Search& search);

} // namespace solver
