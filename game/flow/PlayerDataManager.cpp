#include "game/flow/PlayerDataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <string>

// Store::SetInt replaces the store's file before it returns, so a write survives a kill at once.

std::int32_t PlayerDataManager::CurrentLevel() const {
    if (s_sessionLevel) {
        return *s_sessionLevel;
    }
    const std::int32_t level = GetGameObject().GetWorld().GetStore().GetInt(LEVEL_DATA_KEY, 1);
    // Beyond the cap the next win's increment could overflow; no player gets that far.
    if (level > kMaxStoredLevel) {
        engine::Log::Warning("[PlayerDataManager] - the stored level " + std::to_string(level) +
                             " is beyond the last one kept, " + std::to_string(kMaxStoredLevel) +
                             "; playing that one");
        return kMaxStoredLevel;
    }
    return level;
}

void PlayerDataManager::SetCurrentLevel(std::int32_t level) {
    if (s_sessionLevel) {
        s_sessionLevel = level;
        return;
    }
    GetGameObject().GetWorld().GetStore().SetInt(LEVEL_DATA_KEY, level);
}

std::int32_t PlayerDataManager::MaxRescuedHumanNumber() const {
    return GetGameObject().GetWorld().GetStore().GetInt(MAX_RESCUED_KEY, 0);
}

void PlayerDataManager::SetMaxRescuedHumanNumber(std::int32_t number) {
    GetGameObject().GetWorld().GetStore().SetInt(MAX_RESCUED_KEY, number);
}
