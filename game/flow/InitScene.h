// The boot scene's driver: sets up the publisher's SDK, plays the logo, and once both are done has
// the first game scene loaded behind a black fade.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "framework/event/EventListener.h"
#include "game/flow/ZorLogo.h"

#include <memory>

#include <string>

class InitScene : public engine::Component {
public:
    // The game scene the boot leads to: "MainGame" unless the application chose another (the
    // runner scheme's "RunnerMainGame", say).
    static const std::string& TargetScene();
    static void SetTargetScene(std::string scene);

    engine::Handle<Zor::ZorLogo> m_zorLogo;

    bool AnimOK() const { return m_isAnimOK; }
    bool SDKReady() const { return m_isSDKReady; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    static void Reflect(engine::TypeBuilder<InitScene>& t);

private:
    static inline std::string m_targetScene = "MainGame";

    bool m_isAnimOK = false;
    bool m_isSDKReady = false;
};

// Keeps its place in the scene tree across scene loads, with an event listener of its own.
class GameUIManager : public engine::Component {
public:
    // The GameUIManager created last.
    static GameUIManager* Instance() { return m_instance.Get(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline engine::Handle<GameUIManager> m_instance;
    std::unique_ptr<Zor::Event::EventListener> m_eventListner;
};
