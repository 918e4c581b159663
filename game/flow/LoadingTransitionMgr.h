// The screen fader: covers the screen with a colour and uncovers it, around scene loads. It is
// made once, in the boot scene, and serves every later scene.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

#include <functional>

// The cover's own opacity comes from the fade alone: a covering fade starts from transparent and
// ends opaque whatever `color` says. Fades run on game time with the tweens' default easing; a
// running fade is not stopped by starting another.
class LoadingTransitionMgr : public engine::Component {
public:
    // Found on demand among the live objects; null when there is none.
    static LoadingTransitionMgr* Instance();

    engine::Handle<engine::ui::Image> m_bg;
    // Active only while the cover is in use.
    engine::Handle<engine::GameObject> m_uiRoot;

    // Covers the screen in `time` seconds, then calls `finishCb` (when given).
    void PlayFadeIn(engine::Color color, float time, std::function<void()> finishCb);
    // Uncovers it in `time` seconds, then calls `finishCb` (when given) and puts the cover away.
    void PlayFadeOut(engine::Color color, float time, std::function<void()> finishCb);

    // Marks its object to survive scene loads.
    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<LoadingTransitionMgr>& t);

private:
    void Fade(engine::Color color, float time, bool cover, std::function<void()> finishCb);

    static inline engine::Handle<LoadingTransitionMgr> m_instance;
};

// Loads scenes behind the fader. Reached through Singleton<LoadSceneMgr>.
class LoadSceneMgr : public engine::Component {
public:
    // Covers the screen in black (0.6 s), calls `finishCb` (when given) while it is black, loads
    // the scene, and uncovers it again (0.6 s). Without a fader it does the same without fades.
    void Load(const std::string& sceneName, std::function<void()> finishCb);
};
