// The avatar's animation states; each value's name is the name of its animator state and of the
// boolean parameter that leads to it.
#pragma once

#include <cstdint>
#include <string>

enum class PlayerAnimationState : std::int32_t {
    Idle = 0,
    Run = 1,
    RunFast = 2,
    RunSlow = 3,
    Dance_1 = 4,
    Dance_2 = 5,
    Fail = 6,
};

// "Idle", "Run", ...; the number as text for a value outside the enumeration.
std::string PlayerAnimationStateName(PlayerAnimationState state);
