/*
 * Drives one game scene from events: OnStart builds the level and puts up the play HUD and the
 * start overlay, then the tap, hit, landing and next events each move the state on. A book level
 * needs two taps, one to play its opening and, after ShowOpeningFinish, one to start; a runner
 * level needs one. m_controllerType decides between the two kinds throughout. The next level
 * arrives by reloading the scene, so the stored level number in PlayerDataManager carries progress
 * from one manager to the next.
 */
#include "game/flow/MainGameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/core/Singleton.h"
#include "framework/pool/PoolManager.h"
#include "game/flow/Consts.h"
#include "game/flow/EGameEventTypes.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/flow/PlayHUD.h"
#include "game/flow/PlayerDataManager.h"
#include "game/level/BookLevel.h"
#include "game/level/LevelInfo.h"
#include "game/level/RunnerLevel.h"
#include "ui/CommonStartUI.h"
#include "ui/FinishUI.h"
#include "ui/MainGameUIMgr.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(MainGameManager, "MainGameManager");

namespace {

// The bool gives RegisterEnum an initialiser to run in at program start; its value is not read
// here.
const bool g_states =
    engine::RegisterEnum<MainGameManager::GAME_STATE>({{"INIT", MainGameManager::GAME_STATE::INIT},
                                                       {"PLAYING", MainGameManager::GAME_STATE::PLAYING},
                                                       {"END", MainGameManager::GAME_STATE::END},
                                                       {"DEAD", MainGameManager::GAME_STATE::DEAD}});

// Seconds for each half of the move to the next level: 0.6 to black and 0.6 back, with the scene
// load between them.
constexpr float kLevelFade = 0.6f;

// Gives null when there is no window manager or the window does not come up, so a caller that goes
// on to use the overlay has to check it.
CommonStartUI* ShowStartOverlay(CommonStartUIType type, const std::string& goal) {
    if (MainGameUIMgr* windows = MainGameUIMgr::Instance()) {
        if (CommonStartUI* overlay = windows->ShowUI<CommonStartUI>(Consts::UI::CommonStartUI)) {
            overlay->Init(type);
            overlay->SetGoal(goal);
            return overlay;
        }
    }
    return nullptr;
}

void ShowPlayHud() {
    if (MainGameUIMgr* windows = MainGameUIMgr::Instance()) {
        windows->ShowUI<PlayHUD>(Consts::UI::PlayHUD);
    }
}

void ShowFinishScreen(bool isWin) {
    if (MainGameUIMgr* windows = MainGameUIMgr::Instance()) {
        if (FinishUI* screen = windows->ShowUI<FinishUI>(Consts::UI::FinishUI)) {
            screen->Init(isWin, 0);
        }
    }
}

// Puts the number in place of the first "{0}": "a/{0}" with level 4 gives "a/4". The pattern must
// hold that mark, since replace throws std::out_of_range when find comes back with npos.
std::string LevelPath(const std::string& pattern, std::int32_t level) {
    std::string path = pattern;
    path.replace(path.find("{0}"), 3, std::to_string(level));
    return path;
}

} // namespace

void MainGameManager::Reflect(engine::TypeBuilder<MainGameManager>& t) {
    t.Field(ENGINE_FIELD(m_player))
        .Field(ENGINE_FIELD(m_maxLevel))
        .Field(ENGINE_FIELD(m_transitionObj))
        .Field(ENGINE_FIELD(m_controllerType))
        .Field(ENGINE_FIELD(m_useSnowGround))
        .Field(ENGINE_FIELD(m_toyGround))
        .Field(ENGINE_FIELD(m_snowGround))
        .Field(ENGINE_FIELD(m_winningCamera))
        .Field(ENGINE_FIELD(m_gameCamera));
}

MainGameManager* MainGameManager::Instance() {
    if (!m_instance) {
        if (engine::World* world = engine::World::TryCurrent()) {
            m_instance = world->FindFirst<MainGameManager>();
        }
    }
    return m_instance.Get();
}

// With no default case a compiler can warn when a new state has no name here; the return after the
// switch answers for a value outside the enum.
const char* MainGameManager::StateName(GAME_STATE state) {
    switch (state) {
    case GAME_STATE::INIT:
        return "INIT";
    case GAME_STATE::PLAYING:
        return "PLAYING";
    case GAME_STATE::END:
        return "END";
    case GAME_STATE::DEAD:
        return "DEAD";
    }
    return "INIT";
}

void MainGameManager::OnCreate() {
    if (m_transitionObj) {
        m_transitionObj->SetActive(false);
    }
    // The callbacks below capture this, so the listener must not outlive the manager; OnDestroy
    // takes it down.
    m_eventListner = std::make_unique<Zor::Event::EventListener>();
    m_eventListner->ListenForEvent(ON_TAP_COMMON_START_UI,
                                   [this](const std::any& arg) { return OnStartGameClick(arg); });
    m_eventListner->ListenForEvent(MainGame_OnHitByObstacle,
                                   [this](const std::any& arg) { return OnHitByObstacle(arg); });
    m_eventListner->ListenForEvent(MainGame_OnLandingFinish,
                                   [this](const std::any& arg) { return OnLandingFinish(arg); });
    m_eventListner->ListenForEvent(MainGame_OnNextLevelClick,
                                   [this](const std::any& arg) { return OnClickFinishNextBtn(arg); });
}

void MainGameManager::OnDestroy() {
    if (m_eventListner) {
        m_eventListner->Destroy();
        m_eventListner.reset();
    }
}

void MainGameManager::OnStart() {
    m_gameState = GAME_STATE::INIT;
    Init();
}

void MainGameManager::Init() {
    // A new world (a test, a solver run) starts without the service although the flag stays set.
    if (!m_isPoolInit || !Zor::Singleton<Zor::Pool::PoolManager>::Has()) {
        m_isPoolInit = true;
        // Called so that the service exists before play; the returned reference is not needed
        // here.
        Zor::Singleton<Zor::Pool::PoolManager>::Instance();
    }
    if (m_player) {
        m_player->SetControllerType(m_controllerType);
    }
    // Comes before the overlay because LevelGoal reads the level made here and the steering hint
    // below reads m_builtLevel.
    CreateLevel();
    ShowPlayHud();
    CommonStartUI* overlay = ShowStartOverlay(CommonStartUIType::Tap, LevelGoal());
    // The first runner level shows how to steer; its one tap still starts the run.
    if (overlay != nullptr && m_controllerType != Player::ControllerType::JoyStick && m_builtLevel == 1) {
        overlay->Init(CommonStartUIType::Slide);
    }
}

std::string MainGameManager::LevelGoal() const {
    // The cast gives both branches one pointer type. With neither level built the runner handle
    // yields null, and the goal ends up empty, as it does for a level without a LevelInfo beside
    // it.
    const engine::Component* level = m_currentBookLevel
                                         ? static_cast<const engine::Component*>(m_currentBookLevel.Get())
                                         : m_currentRunnerLevel.Get();
    const LevelInfo* info = level != nullptr ? level->GetComponent<LevelInfo>() : nullptr;
    return info != nullptr ? info->Goal : std::string();
}

engine::GameObject* MainGameManager::LoadLevelTemplate(const std::string& pattern, std::int32_t level) {
    engine::ResourceCache& resources = GetGameObject().GetWorld().Resources();
    const std::string path = LevelPath(pattern, level);
    if (engine::GameObject* found = resources.Exists(path) ? resources.Load(path) : nullptr) {
        return found;
    }
    const std::string fallback = LevelPath(pattern, 1);
    engine::Log::Error("[MainGameManager] - There is no level template \"" + path + "\"; \"" + fallback +
                       "\" is built instead.");
    // Level 1 is its own fallback, so a second load would ask for the same path; null makes
    // CreateLevel stop without a level. For a missing level 5 the template of level 1 is returned,
    // while m_builtLevel stays 5.
    return level != 1 ? resources.Load(fallback) : nullptr;
}

void MainGameManager::CreateLevel() {
    std::int32_t level = Zor::Singleton<PlayerDataManager>::Instance().CurrentLevel();
    if (m_maxLevel < 1) {
        engine::Log::Warning("[MainGameManager] - m_maxLevel is " + std::to_string(m_maxLevel) +
                             ", below 1: no level is designed, every one is built as level 1");
    }
    // A player past the last designed level has beaten them all: the levels after it are drawn
    // from the harder half of the designed ones (4 to 6 of 6), never from the easy first ones.
    if (level > m_maxLevel) {
        // The upper bound is exclusive, hence the + 1: with 6 levels this is Range(4, 7), giving
        // 4, 5 or 6. With a single level it is Range(1, 2), giving 1.
        level = engine::Random::Range(std::max(m_maxLevel / 2 + 1, 1), m_maxLevel + 1);
    }
    // A drawn number counts as the level's number from here on: with 9 stored and 5 drawn, the HUD
    // writes "Level 5" while the store keeps 9.
    m_builtLevel = level;
    // Even levels get snow and odd ones the toy ground, whatever the scene had set. ChangeGround
    // reads the flag, so it has to follow.
    m_useSnowGround = level % 2 == 0;
    ChangeGround();
    engine::World& world = GetGameObject().GetWorld();
    const bool runner = m_controllerType != Player::ControllerType::JoyStick;
    engine::GameObject* source =
        LoadLevelTemplate(runner ? Consts::Resource::RunnerLevel : Consts::Resource::BookLevel, level);
    if (source == nullptr) {
        return;
    }
    // The component is looked for on the template before cloning, so a template of the wrong kind
    // leaves no stray copy in the world.
    if (runner && source->GetComponent<RunnerLevel>() != nullptr) {
        m_currentRunnerLevel = world.Clone(*source).GetComponent<RunnerLevel>();
    } else if (!runner && source->GetComponent<BookLevel>() != nullptr) {
        m_currentBookLevel = world.Clone(*source).GetComponent<BookLevel>();
    } else {
        // Without its level component nothing ends the level, so it could never be won.
        engine::Log::Error(
            "[MainGameManager] - the level template \"" +
            LevelPath(runner ? Consts::Resource::RunnerLevel : Consts::Resource::BookLevel, level) +
            "\" has no " + (runner ? "RunnerLevel" : "BookLevel") + " component; no level is built");
    }
}

// Clearing the flag lets the next tap get past the opening branch of StartGame. The state is still
// INIT until that tap.
void MainGameManager::ShowOpeningFinish() {
    m_showOpening = false;
    if (m_player) {
        m_player->GetGameObject().SetActive(true);
    }
    ShowStartOverlay(CommonStartUIType::JoyStick, LevelGoal());
}

// Changes the state alone; unlike StartGame it does not set the level going.
void MainGameManager::OnStartButtonClick() {
    m_gameState = GAME_STATE::PLAYING;
}

void MainGameManager::OnResetButtonClick() {
    m_gameState = GAME_STATE::INIT;
}

MainGameManager::Result MainGameManager::OnStartGameClick(const std::any&) {
    StartGame();
    return std::nullopt;
}

MainGameManager::Result MainGameManager::OnHitByObstacle(const std::any&) {
    if (m_player) {
        m_player->OnTriggerObstacle();
    }
    OnPlayerDead();
    return std::nullopt;
}

MainGameManager::Result MainGameManager::OnLandingFinish(const std::any&) {
    LevelEnd();
    return std::nullopt;
}

MainGameManager::Result MainGameManager::OnClickFinishNextBtn(const std::any&) {
    // The same scene is loaded after a win and after a defeat. LevelEnd has raised the stored
    // number in the first case; in the second it is unchanged, so the same number is looked up
    // again.
    const char* scene = m_controllerType != Player::ControllerType::JoyStick ? Consts::Scene::RunnerMainGame
                                                                             : Consts::Scene::MainGame;
    // The reload may run 0.6 s later, at the end of the fade, so the manager is held by a handle
    // that can be tested then, not by a bare this.
    const engine::Handle<MainGameManager> self(this);
    engine::World& world = GetGameObject().GetWorld();
    // The finish window is closed and the pools are recovered before the load is asked for, while
    // the old scene's manager can still be reached.
    auto reload = [self, scene, &world] {
        if (MainGameUIMgr* windows = MainGameUIMgr::Instance()) {
            windows->CloseUI(Consts::UI::FinishUI);
        }
        if (self) {
            self->ResetAll();
        }
        world.LoadScene(scene);
    };
    // Without a fader (a game scene opened without the boot) the reload happens at once.
    LoadingTransitionMgr* fader = LoadingTransitionMgr::Instance();
    if (fader == nullptr) {
        reload();
        return std::nullopt;
    }
    // reload is copied into the callback because this function has returned by the time the fade
    // ends.
    fader->PlayFadeIn(engine::Color::Black(), kLevelFade, [reload] {
        reload();
        // Looked up afresh, since the pointer taken before the scene load is not relied on after
        // it.
        if (LoadingTransitionMgr* after = LoadingTransitionMgr::Instance()) {
            after->PlayFadeOut(engine::Color::Black(), kLevelFade, nullptr);
        }
    });
    return std::nullopt;
}

// A runner level has no opening to clear the flag, so in a runner scene the first tap turns the
// game camera on and starts play at once.
void MainGameManager::StartGame() {
    const bool runner = m_controllerType != Player::ControllerType::JoyStick;
    // For a book this branch leaves the flag set and the state at INIT; ShowOpeningFinish clears
    // the flag later, and the following tap falls through to the start below.
    if (m_showOpening) {
        ShowGameCamera(true);
        if (!runner) {
            if (m_currentBookLevel) {
                m_currentBookLevel->ShowOpening();
            }
            return;
        }
        m_showOpening = false;
    }
    // Set before the level is told to start, so code that checks the state during FallingPage or
    // StartGame already finds PLAYING.
    m_gameState = GAME_STATE::PLAYING;
    if (runner) {
        if (m_currentRunnerLevel) {
            m_currentRunnerLevel->FallingPage();
        }
    } else if (m_currentBookLevel) {
        m_currentBookLevel->StartGame();
    }
}

// Leaves the stored level number alone, so a defeat costs no progress.
void MainGameManager::OnPlayerDead() {
    m_gameState = GAME_STATE::DEAD;
    ShowFinishScreen(false);
}

void MainGameManager::LevelEnd() {
    m_gameState = GAME_STATE::END;
    ShowFinishScreen(true);
    ShowWinningCamera(true);
    if (m_player) {
        m_player->OnWin();
    }
    PlayerDataManager& data = Zor::Singleton<PlayerDataManager>::Instance();
    // Counts on from the stored number, not from m_builtLevel: with 9 stored and 5 drawn, the win
    // stores 10. It is done at the win itself, so progress does not depend on the next button.
    data.SetCurrentLevel(data.CurrentLevel() + 1);
}

// Covers the pools alone; state and score stay as they are.
void MainGameManager::ResetAll() {
    Zor::Singleton<Zor::Pool::PoolManager>::Instance().RecoverAllPools();
}

void MainGameManager::ShowGameCamera(bool show) {
    if (m_gameCamera) {
        m_gameCamera->GetGameObject().SetActive(show);
    }
}

// LevelEnd turns this camera on without turning the game camera off.
void MainGameManager::ShowWinningCamera(bool show) {
    if (m_winningCamera) {
        m_winningCamera->GetGameObject().SetActive(show);
    }
}

// Shows one ground and hides the other according to m_useSnowGround; either handle may be unset.
void MainGameManager::ChangeGround() {
    if (m_toyGround) {
        m_toyGround->SetActive(!m_useSnowGround);
    }
    if (m_snowGround) {
        m_snowGround->SetActive(m_useSnowGround);
    }
}
