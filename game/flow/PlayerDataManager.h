// The player's progress, kept in the persistent store only and written through at once.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <optional>

// Reached through Singleton<PlayerDataManager>. Every read goes to the store; stored values come
// back unchanged, zero and negative ones included, except a level above kMaxStoredLevel, read as
// that cap. A session started at a chosen level keeps its level off the store (see SetSessionLevel).
class PlayerDataManager : public engine::Component {
public:
    static constexpr const char* LEVEL_DATA_KEY = "LEVEL_DATA_KEY";
    static constexpr const char* MAX_RESCUED_KEY = "MAX_RESCUED_KEY";
    static constexpr std::int32_t kMaxStoredLevel = 1'000'000;

    // The level the player is on, counted from 1.
    std::int32_t CurrentLevel() const;
    void SetCurrentLevel(std::int32_t level);
    // From here on the process plays from `level` and moves through the levels without reading or
    // writing the stored one; nullopt goes back to the store.
    static void SetSessionLevel(std::optional<std::int32_t> level) { s_sessionLevel = level; }
    static std::optional<std::int32_t> SessionLevel() { return s_sessionLevel; }
    // Reserved: nothing reads or writes it yet.
    std::int32_t MaxRescuedHumanNumber() const;
    void SetMaxRescuedHumanNumber(std::int32_t number);

private:
    static inline std::optional<std::int32_t> s_sessionLevel;
};
