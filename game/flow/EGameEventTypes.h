// The game's event ids on the bus; ids without a sender or a receiver are reserved.
#pragma once

#include <cstdint>

enum EGameEventTypes : std::int32_t {
    MainGame_OnStartGameClick = 0,
    MainGame_OnTriggerLevelEnd = 1,
    // Book level, all pages fallen; finish line, the player reached it. Payload: true.
    MainGame_OnLandingFinish = 2,
    // Finish screen's continue control. Payload: true on the win screen, false on the defeat screen.
    MainGame_OnNextLevelClick = 3,
    // An obstacle touched the player. No payload.
    MainGame_OnHitByObstacle = 4,
    MainGame_OnRetryClick = 5,
    PlayerControl_OnRockButtonClick = 6,
    PlayerControl_OnPaperButtonClick = 7,
    PlayerControl_OnScissorButtonClick = 8,
    // The start overlay was tapped. No payload.
    ON_TAP_COMMON_START_UI = 9,
    ON_FINISH_UI_CLICK_NEXT_BTN = 10,
};
