// Plays the runner levels as a person would on a given screen and display: the stored replay's
// line followed by a finger that moves in shares of the screen at a finger's speed, reacts late and
// aims a little off, seen once per shown frame, with the host stepping the world as it is told to.
#pragma once

#include "tools/solver/Run.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace feel {

// How the host turns shown frames into simulation: one step as long as the frame (what the live
// hosts once did), or the fixed steps the frame's time covers.
enum class Host { PerFrame, Fixed };

struct Device {
    std::string name;
    int width = 1080;
    int height = 1920;
    float dpi = 0.0f;
    int hz = 60;
};

struct Trial {
    std::filesystem::path contentDir;
    int level = 1;
    Device device;
    Host host = Host::Fixed;
    std::uint64_t seed = 1;
};

// Whether the person won the level, or why not ("lost", "stuck", or what is missing).
struct Result {
    bool won = false;
    std::string why;
};

// The lane line of the level's stored replay (its lane every half second of play), or nothing.
std::optional<solver::Plan> StoredLine(const std::filesystem::path& contentDir, int level);

Result Play(const Trial& trial, const solver::Plan& line);

} // namespace feel
