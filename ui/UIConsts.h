// Names and event ids that the windows share with content and with the game. They are the game's
// own values, kept here because this layer sits below the game and cannot see its tables.
#pragma once

#include <cstdint>
#include <string>

class UIConsts {
public:
    // Layers of a shown and of a hidden window.
    static inline const std::string ShowUiLayer = "UI";
    static inline const std::string HideUiLayer = "HideUI";

    // Window names, which are also their template names under "UI/".
    static inline const std::string LevelProgressUI = "LevelProgressUI";
    static inline const std::string FinishUI = "FinishUI";
    static inline const std::string CommonStartUI = "CommonStartUI";
    static inline const std::string PopupMsg = "PopupMsg";

    // Event ids the windows send on the bus.
    static constexpr std::int32_t MainGame_OnNextLevelClick = 3;
    static constexpr std::int32_t ON_TAP_COMMON_START_UI = 9;
};
