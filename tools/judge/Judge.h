// Plays every level many times as players of a few skills would, and tables how often each wins.
#pragma once

#include "tools/solver/Run.h"
#include "tools/solver/Session.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace judge {

struct Settings {
    std::filesystem::path contentDir;
    std::vector<solver::Kind> kinds{solver::Kind::Book, solver::Kind::Runner};
    int firstLevel = 1;
    int lastLevel = 6;
    // Seeded plays of each level by each player.
    int runs = 100;
    int workers = 2;
    float startWait = 0.0f;
    // Only the stored replays: whether each still comes to its label, and played late and off.
    bool storedOnly = false;
    // Also lists when the plays that lose lose, by the second of play.
    bool losses = false;
};

// One column of the table: how a player of this kind carries out the solver's line.
struct Player {
    std::string name;
    solver::Way way;
};

// The players the table shows: two reaction times, standing still and random input.
std::vector<Player> Players(float startWait);

// The skill the stored replays must stand: 150-300 ms late and 3 % of the screen off.
solver::Skill StoredSkill();

// Prints the table; returns false when a check fails: a level the solver cannot win, standing
// still or random input winning more than 5 %, a stored replay that no longer comes to its label
// or wins fewer than 90 % of its late and off-target plays.
bool Judge(const Settings& settings, std::ostream& out);

} // namespace judge
