// Plays a session from the boot to the next scene under a plan: the start taps, the steering the
// plan asks for while the level is played, and the finish screen's continue tap.
#pragma once

#include "tools/solver/Session.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace solver {

// Where the avatar should be: on a book level, a spot (x, z) for each page while it falls; on a
// runner level, a lane position x for each half second of play.
struct Plan {
    std::vector<glm::vec2> spots;
    std::vector<float> lanes;
};

inline constexpr float kLaneSlot = 0.5f;

enum class Result { Playing, Won, Lost, Stuck };

struct Outcome {
    Result result = Result::Playing;
    // The frame the level was won or lost, and the frame the run ended.
    int endFrame = -1;
    int lastFrame = 0;
    // Book: pages landed while playing. Runner: seconds played.
    int pagesLanded = 0;
    float playTime = 0.0f;
};

// Stops early once the run has got this far without being lost: a book page has landed, or a
// runner has played this long. Without a stop, the run goes on past the finish screen until the
// next scene is built.
struct Stop {
    std::optional<int> pagesLanded;
    std::optional<float> playTime;
};

// How a player carries a plan out: each new place the plan asks for is acted on a reaction time
// late (drawn between reactMin and reactMax seconds) and aimed off by up to aimError of the
// screen's width on each axis. The default is the solver's own exact play.
struct Skill {
    float reactMin = 0.0f;
    float reactMax = 0.0f;
    float aimError = 0.0f;
    std::uint64_t seed = 1;
};

enum class Steering { Plan, Still, Random };

struct Way {
    Steering steering = Steering::Plan;
    Skill skill;
    // Seconds the start screen stays up before the first tap.
    float startWait = 0.0f;
};

Outcome Play(Session& session, const Plan& plan, const Stop& stop, const Way& way = {});

} // namespace solver
