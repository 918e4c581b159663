// The spine of a game scene: builds the level for the stored level number, keeps the game state
// that levels and movers read, answers the start, hit, landing and next events, switches the
// virtual cameras and moves on to the next level behind a black fade.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/render/VirtualCamera.h"
#include "framework/event/EventListener.h"
#include "game/level/BookLevel.h"
#include "game/level/RunnerLevel.h"
#include "game/player/Player.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MainGameManager : public engine::Component {
public:
    enum class GAME_STATE : std::int32_t {
        INIT = 0,    // level built, waiting for the start tap (also during the opening)
        PLAYING = 1, // pages topple, the player moves
        END = 2,     // level won, win screen shown
        DEAD = 3,    // the player hit an obstacle, defeat screen shown
    };

    // The manager of the loaded scene, found on demand; null when the scene has none.
    static MainGameManager* Instance();
    // "INIT", "PLAYING", "END" or "DEAD".
    static const char* StateName(GAME_STATE state);

    GAME_STATE GameState() const { return m_gameState; }
    bool InGameState(GAME_STATE state) const { return m_gameState == state; }
    std::int32_t Score() const { return m_score; }
    void AddScore(std::int32_t addScore) { m_score += addScore; }

    // Prepares the level: pool service once per run, control scheme, the level, the start overlay.
    void Init();
    // Clones the template of the stored level number (or of a drawn one past m_maxLevel).
    void CreateLevel();
    // Called by the book level when its opening is over: the avatar appears, the overlay returns.
    void ShowOpeningFinish();
    void OnStartButtonClick();
    void OnResetButtonClick();

    BookLevel* CurrentBookLevel() const { return m_currentBookLevel.Get(); }
    RunnerLevel* CurrentRunnerLevel() const { return m_currentRunnerLevel.Get(); }
    // The level number the current level was built for.
    std::int32_t BuiltLevel() const { return m_builtLevel; }
    bool ShowOpeningPending() const { return m_showOpening; }
    // The goal the built level states on its start overlay; empty when it states none.
    std::string LevelGoal() const;

    // Scene-set.
    engine::Handle<Player> m_player;
    std::int32_t m_maxLevel = 6;
    engine::Handle<engine::GameObject> m_transitionObj;
    Player::ControllerType m_controllerType = Player::ControllerType::JoyStick;
    bool m_useSnowGround = false;
    engine::Handle<engine::GameObject> m_toyGround;
    engine::Handle<engine::GameObject> m_snowGround;
    engine::Handle<engine::VirtualCamera> m_winningCamera;
    engine::Handle<engine::VirtualCamera> m_gameCamera;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<MainGameManager>& t);

private:
    using Result = std::optional<Zor::Event::EventResult>;
    Result OnStartGameClick(const std::any& arg);
    Result OnHitByObstacle(const std::any& arg);
    Result OnLandingFinish(const std::any& arg);
    Result OnClickFinishNextBtn(const std::any& arg);

    void StartGame();
    void OnPlayerDead();
    void LevelEnd();
    void ResetAll();
    void ShowGameCamera(bool show);
    void ShowWinningCamera(bool show);
    void ChangeGround();
    // The template's root for the level number, or level 1's when that one is missing.
    engine::GameObject* LoadLevelTemplate(const std::string& pattern, std::int32_t level);

    static inline engine::Handle<MainGameManager> m_instance;
    static inline bool m_isPoolInit = false;

    std::unique_ptr<Zor::Event::EventListener> m_eventListner;
    GAME_STATE m_gameState = GAME_STATE::INIT;
    std::int32_t m_score = 0;
    engine::Handle<BookLevel> m_currentBookLevel;
    engine::Handle<RunnerLevel> m_currentRunnerLevel;
    bool m_showOpening = true;
    std::int32_t m_builtLevel = 0;
};
