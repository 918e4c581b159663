// The in-game heads-up display: a countdown number, a freeze notice and a money counter that pulses.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "framework/event/EventListener.h"
#include "framework/event/EventResult.h"
#include "ui/UIWindow.h"

#include <any>
#include <memory>
#include <optional>

class MainHUD : public UIWindow {
public:
    MainHUD();

    // Records the window's place, hides it, and hides both texts.
    void OnCreate() override;
    void OnDestroy() override;

    void DisableCountTxt();
    // One step of a countdown that counts 1, 2, 3 and shows 3, 2, 1: each number pops in.
    void ShowCount(int count);
    void ShowFreeze();
    // Restarts the money counter's pulse: up to 1.1 and back in 0.2 s.
    void PlayMoneyFlyAnim();
    void UpdateCoinTxt(int coin);
    // Where the money counter sits on screen: the money text's transform.
    engine::Transform* GetMoneyRoot() const;
    std::optional<Zor::Event::EventResult> OnPlayerCoinChange(const std::any& arg);

    static void Reflect(engine::TypeBuilder<MainHUD>& type);

private:
    engine::Handle<engine::ui::Text> m_countTxt;
    engine::Handle<engine::ui::Text> m_freezeTxt;
    engine::Handle<engine::Transform> m_moneyRoot;
    engine::Handle<engine::ui::Text> m_moneyTxt;
    std::unique_ptr<Zor::Event::EventListener> m_eventListener;
};
