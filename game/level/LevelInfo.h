// What a level tells the player about itself beyond its play: the goal its start overlay states.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>

// On a level template's root. An empty goal shows no goal line.
class LevelInfo : public engine::Component {
public:
    std::string Goal;

    static void Reflect(engine::TypeBuilder<LevelInfo>& t);
};
