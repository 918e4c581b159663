/*
 * Registers the level's goal text holder and exposes the text to reflection.
 */
#include "game/level/LevelInfo.h"

ENGINE_REGISTER_COMPONENT(LevelInfo, "LevelInfo");

void LevelInfo::Reflect(engine::TypeBuilder<LevelInfo>& t) {
    t.Field(ENGINE_FIELD(Goal));
}
