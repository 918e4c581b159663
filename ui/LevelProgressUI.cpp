/*
 * Shows progress between two level numbers and leaves the timing to its caller. Init sets the
 * numbers and hides the bar, PlayAnim slides it into view, and UpdateProgress sets the fill, the
 * marker and the percentage from one amount. Nothing here advances by itself, so each new amount
 * has to be passed in. Init belongs before PlayAnim, since it hides the root that PlayAnim shows.
 */
#include "ui/LevelProgressUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <string>

ENGINE_REGISTER_COMPONENT(LevelProgressUI, "LevelProgressUI");

void LevelProgressUI::Reflect(engine::TypeBuilder<LevelProgressUI>& type) {
    type.Field(ENGINE_FIELD(m_root))
        .Field(ENGINE_FIELD(m_previousLevelTxt))
        .Field(ENGINE_FIELD(m_nextLevelTxt))
        .Field(ENGINE_FIELD(m_progressBar))
        .Field(ENGINE_FIELD(m_nextLevelReachImg))
        .Field(ENGINE_FIELD(m_progressIconRoot))
        .Field(ENGINE_FIELD(m_progressTxt))
        .Field(ENGINE_FIELD(m_initBarPos))
        .Field(ENGINE_FIELD(m_progressBarImgWidth));
}

void LevelProgressUI::Init(int previousLevel, int nextLevel) {
    if (auto* text = m_previousLevelTxt.Get()) {
        text->SetText(std::to_string(previousLevel));
    }
    if (auto* text = m_nextLevelTxt.Get()) {
        text->SetText(std::to_string(nextLevel));
    }
    // Zero lies outside the marker's range, so this call hides the marker as well as emptying the
    // bar.
    UpdateProgress(0.0f);
    VisibleGotImg(false);
    if (auto* icon = m_progressIconRoot.Get()) {
        icon->GetGameObject().SetActive(false);
    }
    if (auto* root = m_root.Get()) {
        root->GetGameObject().SetActive(false);
    }
}

void LevelProgressUI::PlayAnim() {
    engine::Transform* root = m_root.Get();
    if (root == nullptr) {
        return;
    }
    engine::Tweens::Kill(*root);
    // Without a marker for the resting place the root's current height is used, so it has to be
    // read before the root is lifted.
    const float rest = m_initBarPos ? m_initBarPos->LocalPosition().y : root->LocalPosition().y;
    const glm::vec3 local = root->LocalPosition();
    root->SetLocalPosition({local.x, rest + 500.0f, local.z});
    // Shown only once it is in the raised position, so the bar does not flash at its resting
    // place.
    root->GetGameObject().SetActive(true);
    engine::Tweens::LocalMoveY(*root, rest, 0.6f).SetEase(engine::Ease::OutBack);
}

void LevelProgressUI::UpdateProgress(float amount) {
    if (auto* bar = m_progressBar.Get()) {
        bar->SetFillAmount(amount);
    }
    engine::Transform* icon = m_progressIconRoot.Get();
    // Outside this range only the fill changes and the marker is hidden; the percentage text keeps
    // its last value.
    if (amount < 1.0f && amount > 0.05f) {
        if (icon != nullptr) {
            icon->GetGameObject().SetActive(true);
            const glm::vec3 local = icon->LocalPosition();
            // With the default width of 300, an amount of 0.5 puts the marker at 150 - 140 = 10,
            // and 0.95 puts it at 145.
            icon->SetLocalPosition(
                {static_cast<float>(m_progressBarImgWidth) * amount - 140.0f, local.y, local.z});
        }
        if (auto* text = m_progressTxt.Get()) {
            // The cast drops the fraction, so 0.999 reads "99%" and not "100%".
            text->SetText(std::to_string(static_cast<int>(amount * 100.0f)) + "%");
        }
    } else if (icon != nullptr) {
        icon->GetGameObject().SetActive(false);
    }
}

void LevelProgressUI::VisibleGotImg(bool visible) {
    if (auto* image = m_nextLevelReachImg.Get()) {
        image->GetGameObject().SetActive(visible);
    }
    if (auto* text = m_nextLevelTxt.Get()) {
        const engine::ui::Image* bar = m_progressBar.Get();
        // The number is white while the reached picture shows and otherwise takes the bar's
        // colour. If the bar is missing, it is white in both cases.
        text->SetColor(visible || bar == nullptr ? engine::Color::White() : bar->GetColor());
    }
}
