/*
 * Takes the game from its start-up screen to a first scene, and covers the screen while scenes
 * change. InitScene starts the publisher SDK and the logo animation, and once both flags are set
 * its update asks LoadSceneMgr for the target scene. LoadSceneMgr has LoadingTransitionMgr darken
 * the screen, loads the scene behind it, then has the cover fade away. Callbacks carry control
 * from step to step. The fader and GameUIManager ask the world to keep their objects across scene
 * loads.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "framework/core/Singleton.h"
#include "game/flow/InitScene.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/flow/ZorLogo.h"

ENGINE_REGISTER_COMPONENT(Zor::ZorLogo, "ZorLogo");
ENGINE_REGISTER_COMPONENT(LoadingTransitionMgr, "LoadingTransitionMgr");
ENGINE_REGISTER_COMPONENT(LoadSceneMgr, "LoadSceneMgr");
ENGINE_REGISTER_COMPONENT(InitScene, "InitScene");
ENGINE_REGISTER_COMPONENT(GameUIManager, "GameUIManager");

namespace {
// The variable exists so that the enum's names are registered during static initialisation, before
// main runs.
const bool g_logoStates =
    engine::RegisterEnum<Zor::ZorLogo::AnimState>({{"INIT", Zor::ZorLogo::AnimState::INIT},
                                                   {"FADE_IN", Zor::ZorLogo::AnimState::FADE_IN},
                                                   {"SHOW", Zor::ZorLogo::AnimState::SHOW},
                                                   {"FADE_OUT", Zor::ZorLogo::AnimState::FADE_OUT}});
// Passed to both fades of a scene change, so covering and uncovering take 0.6 + 0.6 = 1.2 besides
// the load itself.
constexpr float kSceneFade = 0.6f;
} // namespace

namespace Zor {

void ZorLogo::Reflect(engine::TypeBuilder<ZorLogo>& t) {
    t.Field(ENGINE_FIELD(m_logo)).Field(ENGINE_FIELD(m_bg));
}

// Restarts the fade from a fully clear logo. A call during a running animation replaces the
// earlier callback, which then never runs.
void ZorLogo::Play(std::function<void()> cb) {
    m_finishCb = std::move(cb);
    GetGameObject().SetActive(true);
    m_animState = AnimState::FADE_IN;
    m_alpha = 0.0f;
    SetLogoAlpha(0.0f);
}

void ZorLogo::SetLogoAlpha(float alpha) {
    if (engine::ui::Image* logo = m_logo.Get()) {
        logo->SetColor({1.0f, 1.0f, 1.0f, alpha});
    }
}

void ZorLogo::OnUpdate() {
    const float deltaTime = engine::Time::DeltaTime();
    switch (m_animState) {
    case AnimState::FADE_IN:
        // With m_alphaTime at 0.5, a frame of 0.1 seconds adds 0.2. The clamp keeps a long frame
        // from pushing the colour's alpha past 1.
        m_alpha = engine::math::Clamp01(m_alpha + deltaTime / m_alphaTime);
        SetLogoAlpha(m_alpha);
        if (m_alpha >= 1.0f) {
            m_animState = AnimState::SHOW;
        }
        break;
    case AnimState::SHOW:
        m_currentShowTime += deltaTime;
        if (m_currentShowTime >= m_showTime) {
            // Set before the callback runs: if the callback calls Play, its FADE_IN must not be
            // overwritten afterwards.
            m_animState = AnimState::INIT;
            if (m_finishCb) {
                // Moved out first: the callback may play the logo again.
                std::function<void()> finish = std::move(m_finishCb);
                finish();
            }
        }
        break;
    case AnimState::INIT:
    case AnimState::FADE_OUT:
        break;
    }
}

} // namespace Zor

void LoadingTransitionMgr::Reflect(engine::TypeBuilder<LoadingTransitionMgr>& t) {
    t.Field(ENGINE_FIELD(m_bg)).Field(ENGINE_FIELD(m_uiRoot));
}

// Looks the fader up again whenever the cached handle is empty. The result is null without a
// current world or without a fader in it, so callers must check.
LoadingTransitionMgr* LoadingTransitionMgr::Instance() {
    if (!m_instance) {
        if (engine::World* world = engine::World::TryCurrent()) {
            m_instance = world->FindFirst<LoadingTransitionMgr>();
        }
    }
    return m_instance.Get();
}

void LoadingTransitionMgr::OnCreate() {
    GetGameObject().GetWorld().SurviveSceneLoads(GetGameObject());
}

// "In" and "out" refer to the covering colour, not to the scene: fading in hides the screen,
// fading out reveals it.
void LoadingTransitionMgr::PlayFadeIn(engine::Color color, float time, std::function<void()> finishCb) {
    Fade(color, time, true, std::move(finishCb));
}

void LoadingTransitionMgr::PlayFadeOut(engine::Color color, float time, std::function<void()> finishCb) {
    Fade(color, time, false, std::move(finishCb));
}

// Covering runs the image's alpha from 0 to 1, uncovering from 1 to 0; the alpha of the colour
// passed in is replaced.
void LoadingTransitionMgr::Fade(engine::Color color, float time, bool cover, std::function<void()> finishCb) {
    engine::ui::Image* image = m_bg.Get();
    if (m_uiRoot) {
        m_uiRoot->SetActive(true);
    }
    const engine::Handle<engine::GameObject> root = m_uiRoot;
    // The root stays active after a cover, so the screen remains hidden until the matching fade
    // out. The handle lets the callback notice a root destroyed in the meantime.
    auto done = [finishCb = std::move(finishCb), root, cover] {
        if (finishCb) {
            finishCb();
        }
        if (!cover && root) {
            root->SetActive(false);
        }
    };
    if (image == nullptr) {
        // Without an image there is nothing to fade, but the callback still comes after the same
        // time, so a scene load waiting on it goes ahead.
        engine::Tweens::DelayedCall(*this, time, std::move(done));
        return;
    }
    image->SetColor(color.WithAlpha(cover ? 0.0f : 1.0f));
    engine::ui::UiTweens::Fade(*image, cover ? 1.0f : 0.0f, time).OnComplete(std::move(done));
}

// In both paths `finishCb` runs just before the scene load is requested, not after it.
void LoadSceneMgr::Load(const std::string& sceneName, std::function<void()> finishCb) {
    engine::World& world = GetGameObject().GetWorld();
    LoadingTransitionMgr* fader = LoadingTransitionMgr::Instance();
    if (fader == nullptr) {
        engine::Log::Warning("[LoadSceneMgr] - There is no screen fader; \"" + sceneName +
                             "\" loads without a fade.");
        if (finishCb) {
            finishCb();
        }
        world.LoadScene(sceneName);
        return;
    }
    // The name is captured by value, so changing the target scene during the fade does not affect
    // this load. The world is captured by reference and must outlive the fade.
    fader->PlayFadeIn(engine::Color::Black(), kSceneFade,
                      [sceneName, finishCb = std::move(finishCb), &world] {
                          if (finishCb) {
                              finishCb();
                          }
                          world.LoadScene(sceneName);
                          // The fader is asked for again, not captured, so one that is gone by now
                          // is skipped.
                          if (LoadingTransitionMgr* after = LoadingTransitionMgr::Instance()) {
                              after->PlayFadeOut(engine::Color::Black(), kSceneFade, nullptr);
                          }
                      });
}

const std::string& InitScene::TargetScene() {
    return m_targetScene;
}

void InitScene::SetTargetScene(std::string scene) {
    m_targetScene = std::move(scene);
}

void InitScene::Reflect(engine::TypeBuilder<InitScene>& t) {
    t.Field(ENGINE_FIELD(m_zorLogo));
}

void InitScene::OnCreate() {
    engine::PublisherSdk::Initialize();
    m_isSDKReady = true;
}

void InitScene::OnStart() {
    // The logo may finish after this component has gone, so the callback checks a handle before
    // touching the flag.
    const engine::Handle<InitScene> self(this);
    if (m_zorLogo) {
        m_zorLogo->Play([self] {
            if (self) {
                self->m_isAnimOK = true;
            }
        });
    }
}

void InitScene::OnUpdate() {
    if (m_isAnimOK && m_isSDKReady) {
        Zor::Singleton<LoadSceneMgr>::Instance().Load(m_targetScene, nullptr);
        // Both flags are cleared so that the load is requested once, not again on each frame of
        // the fade.
        m_isAnimOK = false;
        m_isSDKReady = false;
    }
}

void GameUIManager::OnCreate() {
    GetGameObject().GetWorld().SurviveSceneLoads(GetGameObject());
    m_instance = this;
    m_eventListner = std::make_unique<Zor::Event::EventListener>();
}

// The check makes this harmless when the listener was never created or has already been released.
void GameUIManager::OnDestroy() {
    if (m_eventListner) {
        m_eventListner->Destroy();
        m_eventListner.reset();
    }
}
