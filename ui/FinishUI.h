// The result screen of a level: a panel that drops in, the victory effect and coin count-up of a
// win, and a continue button that asks for the next level.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>

// The panel's pictures are sprite names of the panel image's atlas. The continue button becomes
// active when the panel has landed, 0.5 s after Init; on a win the coins then count up for 1 s.
// The button reads "Next level" after a win and "Try again" after a defeat.
class FinishUI : public UIWindow {
public:
    void Init(bool isWin, int getCoin);
    // The continue button's handler: hides the button and sends the next-level event with the
    // result as its payload.
    void OnClickNext();
    void UpdateCoinTxt();
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<FinishUI>& type);

private:
    void OnPanelArrived();
    // A tick for every new number the count-up shows.
    void TickCoin();

    engine::Handle<engine::ui::Image> m_mainWinBg;
    engine::Handle<engine::Transform> m_mainWinInitTrans;
    engine::Handle<engine::ui::Text> m_mainWinTxt;
    engine::Handle<engine::ui::CanvasGroup> m_coinGroup;
    engine::Handle<engine::ui::Text> m_coinTxt;
    engine::Handle<engine::GameObject> m_victoryEffect;
    engine::Handle<engine::ui::Button> m_clickContinue;
    // The continue button's words: what the press leads to.
    engine::Handle<engine::ui::Text> m_continueTxt;
    std::string m_winBg;
    std::string m_loseBg;
    std::int32_t m_currentCoinVale = 0;
    std::int32_t m_getCoin = 0;
    bool m_isWin = false;
    std::int32_t m_tickedCoin = 0;
};
