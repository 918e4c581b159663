// The names that tie the code to stored content: windows, layers, tags, level templates, scenes.
#pragma once

#include <string>

// Groups the string constants by kind in nested classes, used as plain scopes with static members,
// so a lookup reads like Consts::Scene::MainGame.
class Consts {
public:
    class UI {
    public:
        static inline const std::string LevelProgressUI = "LevelProgressUI";
        static inline const std::string FinishUI = "FinishUI";
        static inline const std::string CommonAddScoreAnimUI = "CommonAddScoreAnimUI";
        static inline const std::string CommonStartUI = "CommonStartUI";
        static inline const std::string PopupMsg = "PopupMsg";
        static inline const std::string PlayHUD = "PlayHUD";
    };

    class UILayer {
    public:
        // The constants' names differ from the stored layer names: the visible layer is plain
        // "UI".
        static inline const std::string HideUiLayer = "HideUI";
        static inline const std::string ShowUiLayer = "UI";
    };

    class Layer {};

    class Tag {
    public:
        // These are character pointers, so == between two of them compares addresses; compare the
        // text through a std::string or std::string_view.
        static constexpr const char* Player = "Player";
        static constexpr const char* Enemy = "Enemy";
        static constexpr const char* Ground = "Ground";
    };

    // {0} stands for the level number, in plain decimal.
    class Resource {
    public:
        // Level 12 becomes "BookLevel/BookLevel_12", without zero padding.
        static inline const std::string BookLevel = "BookLevel/BookLevel_{0}";
        static inline const std::string RunnerLevel = "RunnerLevel/RunnerLevel_{0}";
    };

    class Scene {
    public:
        static constexpr const char* MainGame = "MainGame";
        static constexpr const char* RunnerMainGame = "RunnerMainGame";
    };

    class Pool {};
};
