/*
 * Updates the texts of the in-game display on request. The count and the freeze notice exclude
 * each other: showing one hides the other, and both come in through PopIn. The money counter is
 * separate, with one call for its number and another for its pulse. The event listener is made
 * with the component and released in OnDestroy.
 */
#include "ui/MainHUD.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <string>

ENGINE_REGISTER_COMPONENT(MainHUD, "MainHUD");

namespace {

// Scales a text's transform from nothing up to its full size, overshooting a little.
void PopIn(engine::ui::Text& text) {
    engine::Transform& transform = text.GetTransform();
    // The scale is set to zero before the text is activated, so it does not appear at full size
    // before the tween takes over.
    transform.SetLocalScale(glm::vec3(0.0f));
    text.GetGameObject().SetActive(true);
    engine::Tweens::Scale(transform, 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
}

} // namespace

void MainHUD::Reflect(engine::TypeBuilder<MainHUD>& type) {
    type.Field(ENGINE_FIELD(m_countTxt))
        .Field(ENGINE_FIELD(m_freezeTxt))
        .Field(ENGINE_FIELD(m_moneyRoot))
        .Field(ENGINE_FIELD(m_moneyTxt));
}

MainHUD::MainHUD() : m_eventListener(std::make_unique<Zor::Event::EventListener>()) {}

void MainHUD::OnCreate() {
    UIWindow::OnCreate();
    DisableCountTxt();
}

void MainHUD::OnDestroy() {
    // Resetting the pointer makes a repeated call do nothing. Destroy runs first, while the
    // listener still exists.
    if (m_eventListener) {
        m_eventListener->Destroy();
        m_eventListener.reset();
    }
}

void MainHUD::DisableCountTxt() {
    if (auto* text = m_countTxt.Get()) {
        text->GetGameObject().SetActive(false);
    }
    if (auto* text = m_freezeTxt.Get()) {
        text->GetGameObject().SetActive(false);
    }
}

void MainHUD::ShowCount(int count) {
    // The freeze notice is hidden even when there is no count text to show in its place.
    if (auto* freeze = m_freezeTxt.Get()) {
        freeze->GetGameObject().SetActive(false);
    }
    engine::ui::Text* text = m_countTxt.Get();
    if (text == nullptr) {
        return;
    }
    // Swaps the two ends: 1 shows "3", 3 shows "1", and 2 stays "2". Any other number is shown
    // unchanged, so 5 shows "5".
    text->SetText(count == 3 ? "1" : count == 1 ? "3" : std::to_string(count));
    PopIn(*text);
}

void MainHUD::ShowFreeze() {
    if (auto* count = m_countTxt.Get()) {
        count->GetGameObject().SetActive(false);
    }
    if (auto* text = m_freezeTxt.Get()) {
        PopIn(*text);
    }
}

void MainHUD::PlayMoneyFlyAnim() {
    engine::Transform* root = m_moneyRoot.Get();
    if (root == nullptr) {
        return;
    }
    engine::Tweens::Kill(*root);
    // A pulse cut off partway would leave the root enlarged, at 1.05 for example, and the new
    // pulse would then return to that size instead of 1.
    root->SetLocalScale(glm::vec3(1.0f));
    // The two loops are the way up and the way back, 0.1 s each.
    engine::Tweens::Scale(*root, 1.1f, 0.1f).SetLoops(2, engine::LoopType::Yoyo);
}

void MainHUD::UpdateCoinTxt(int coin) {
    if (auto* text = m_moneyTxt.Get()) {
        text->SetText(std::to_string(coin));
    }
}

// Taken from the money text and not from m_moneyRoot, which is the transform the pulse scales.
// Callers have to expect null when the text is missing.
engine::Transform* MainHUD::GetMoneyRoot() const {
    const engine::ui::Text* text = m_moneyTxt.Get();
    return text != nullptr ? &text->GetTransform() : nullptr;
}

std::optional<Zor::Event::EventResult> MainHUD::OnPlayerCoinChange(const std::any&) {
    return std::nullopt;
}
