/*
 * Runs a message as a chain: Play resets the root and starts the rise, the rise's completion
 * starts Fade, and the fade's completion asks the UI manager to close the window by name.
 */
#include "ui/PopupMsg.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "ui/MainGameUIMgr.h"
#include "ui/UIConsts.h"

ENGINE_REGISTER_COMPONENT(PopupMsg, "PopupMsg");

void PopupMsg::Reflect(engine::TypeBuilder<PopupMsg>& type) {
    type.Field(ENGINE_FIELD(m_msgTxt)).Field(ENGINE_FIELD(m_msgRoot));
}

void PopupMsg::OnCreate() {
    UIWindow::OnCreate();
    if (const auto* text = m_msgTxt.Get()) {
        m_msgInitY = text->GetTransform().LocalPosition().y;
    }
}

void PopupMsg::OnDestroy() {
    if (auto* root = m_msgRoot.Get()) {
        engine::Tweens::Kill(*root);
        engine::Tweens::Kill(root->GetTransform());
    }
}

void PopupMsg::Play(const std::string& txt) {
    if (auto* text = m_msgTxt.Get()) {
        text->SetText(txt);
    }
    engine::ui::CanvasGroup* root = m_msgRoot.Get();
    if (root == nullptr) {
        return;
    }
    engine::Transform& rise = root->GetTransform();
    // The rise is keyed to the transform and the fade to the canvas group, so both are killed
    // before the reset; a leftover tween would keep overwriting height or alpha.
    engine::Tweens::Kill(rise);
    engine::Tweens::Kill(*root);
    root->SetAlpha(1.0f);
    const glm::vec3 local = rise.LocalPosition();
    // From a start height of 40 the root stops at 240; without this the next message would start
    // there.
    rise.SetLocalPosition({local.x, m_msgInitY, local.z});
    root->GetGameObject().SetActive(true);
    // The tweens belong to the message's own parts, so they end with them when the window goes.
    engine::Tweens::LocalMoveY(rise, m_msgInitY + 200.0f, 0.8f).OnComplete([this] { Fade(); });
}

void PopupMsg::Fade() {
    if (auto* root = m_msgRoot.Get()) {
        engine::ui::UiTweens::Fade(*root, 0.0f, 1.0f).OnComplete([] {
            if (MainGameUIMgr* manager = MainGameUIMgr::Instance()) {
                manager->CloseUI(UIConsts::PopupMsg);
            }
        });
    }
}
