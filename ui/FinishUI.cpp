/*
 * Presents a level's result in two stages joined by a tween callback. Init clears what an earlier
 * result left behind, sets the texts and the picture, and drops the panel in from above. When the
 * drop ends, OnPanelArrived brings out the continue button and, for a win, starts the effect and
 * the count-up. The count-up writes m_currentCoinVale, and its update callback passes that value
 * on to the coin text and the tick sound.
 */
#include "ui/FinishUI.h"

#include "engine/audio/AudioSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Handlers.h"
#include "framework/core/Singleton.h"
#include "framework/event/EventManager.h"
#include "ui/UIConsts.h"

#include <any>

ENGINE_REGISTER_COMPONENT(FinishUI, "FinishUI");
ENGINE_UI_HANDLER(FinishUI, OnClickNext);

void FinishUI::Reflect(engine::TypeBuilder<FinishUI>& type) {
    type.Field(ENGINE_FIELD(m_mainWinBg))
        .Field(ENGINE_FIELD(m_mainWinInitTrans))
        .Field(ENGINE_FIELD(m_mainWinTxt))
        .Field(ENGINE_FIELD(m_coinGroup))
        .Field(ENGINE_FIELD(m_coinTxt))
        .Field(ENGINE_FIELD(m_victoryEffect))
        .Field(ENGINE_FIELD(m_clickContinue))
        .Field(ENGINE_FIELD(m_continueTxt))
        .Field(ENGINE_FIELD(m_winBg))
        .Field(ENGINE_FIELD(m_loseBg));
}

void FinishUI::Init(bool isWin, int getCoin) {
    m_isWin = isWin;
    m_getCoin = getCoin;
    if (auto* group = m_coinGroup.Get()) {
        group->SetAlpha(0.0f);
    }
    // A count-up or a drop still running from an earlier Init would overwrite this one's.
    engine::Tweens::Kill(*this);
    m_currentCoinVale = 0;
    m_tickedCoin = 0;
    engine::ui::Image* panel = m_mainWinBg.Get();
    if (panel != nullptr) {
        panel->SetSpriteName(isWin ? m_winBg : m_loseBg);
        panel->GetGameObject().SetActive(false);
        // The drop runs on the panel's transform, not on this component, so it needs a kill of its
        // own. Left running, it would move the panel against the new drop.
        engine::Tweens::Kill(panel->GetTransform());
    }
    if (auto* button = m_clickContinue.Get()) {
        button->GetGameObject().SetActive(false);
    }
    if (auto* effect = m_victoryEffect.Get()) {
        effect->SetActive(false);
    }
    // Shows 0 at first; only a win counts up from there.
    UpdateCoinTxt();
    if (auto* title = m_mainWinTxt.Get()) {
        title->SetText(isWin ? "You Win" : "So close...");
    }
    if (auto* label = m_continueTxt.Get()) {
        label->SetText(isWin ? "Next level" : "Try again");
    }
    // OnPanelArrived is reached only through the drop, so without a panel there is no count-up and
    // the continue button stays hidden.
    if (panel == nullptr) {
        return;
    }
    engine::Transform& drop = panel->GetTransform();
    // Read before the panel is lifted, because this y is the resting height when no marker is set.
    const glm::vec3 local = drop.LocalPosition();
    drop.SetLocalPosition({local.x, 1500.0f, local.z});
    // Activated only after the lift, so the panel does not appear at its resting place first.
    panel->GetGameObject().SetActive(true);
    const float rest = m_mainWinInitTrans ? m_mainWinInitTrans->LocalPosition().y : local.y;
    engine::Tweens::LocalMoveY(drop, rest, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([this] {
        OnPanelArrived();
    });
}

void FinishUI::OnPanelArrived() {
    if (m_isWin) {
        if (auto* effect = m_victoryEffect.Get()) {
            effect->SetActive(true);
        }
        // Tying the counter to this component is what lets the kill in Init find it.
        engine::Tweens::Counter(
            *this, [this] { return m_currentCoinVale; }, [this](int value) { m_currentCoinVale = value; },
            m_getCoin, 1.0f)
            .SetEase(engine::Ease::OutCubic)
            .OnUpdate([this] {
                UpdateCoinTxt();
                TickCoin();
            });
    }
    if (auto* button = m_clickContinue.Get()) {
        button->GetGameObject().SetActive(true);
    }
}

void FinishUI::OnClickNext() {
    // Hidden before the event is sent, so a second press cannot report the same result again.
    if (auto* button = m_clickContinue.Get()) {
        button->GetGameObject().SetActive(false);
    }
    Zor::Singleton<Zor::Event::EventManager>::Instance().SendEvent(UIConsts::MainGame_OnNextLevelClick,
                                                                   std::any(m_isWin));
}

void FinishUI::TickCoin() {
    // The update callback can run several times on one number, and only a change makes a sound. A
    // jump from 3 to 7 within one update gives one tick, not four.
    if (m_currentCoinVale == m_tickedCoin) {
        return;
    }
    m_tickedCoin = m_currentCoinVale;
    // Each tick a little higher than the last, up to a fifth above where the count began.
    const float along =
        m_getCoin > 0 ? static_cast<float>(m_currentCoinVale) / static_cast<float>(m_getCoin) : 1.0f;
    // With 50 of 200 coins counted, along is 0.25 and the last argument is 1.05; at 200 it reaches
    // 1.2.
    engine::AudioSystem::PlayCurrent("CoinTick", 1.0f, 1.0f + 0.2f * along);
}

void FinishUI::UpdateCoinTxt() {
    if (auto* text = m_coinTxt.Get()) {
        text->SetText(std::to_string(m_currentCoinVale));
    }
}

void FinishUI::OnDisable() {
    if (auto* effect = m_victoryEffect.Get()) {
        effect->SetActive(false);
    }
}
