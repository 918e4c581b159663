/*
 * Shows one gesture hint at a time and sends an event when the overlay is tapped. Init shows the
 * root that matches the type and starts its tweens. The drag-and-release hint keeps itself going:
 * each pass ends in a callback that schedules the next one. A tap and the window's disabling both
 * lead to Dismiss, which raises m_isDisable, kills the hand tweens and hides the roots. Init
 * lowers the flag again, so the same window can serve more than once.
 */
#include "ui/CommonStartUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Handlers.h"
#include "engine/ui/UiTweens.h"
#include "framework/core/Singleton.h"
#include "framework/event/EventManager.h"
#include "ui/UIConsts.h"

ENGINE_REGISTER_COMPONENT(CommonStartUI, "CommonStartUI");
ENGINE_UI_HANDLER(CommonStartUI, OnTap);
static const bool g_commonStartUITypes = engine::RegisterEnum<CommonStartUIType>(
    {{"JoyStick", JoyStick}, {"Slide", Slide}, {"Tap", Tap}, {"DragAndRelease", DragAndRelease}});

namespace {

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(active);
    }
}

// Accepts null, so callers can pass the result of a handle's Get() unchecked.
void Kill(const engine::Object* target) {
    if (target != nullptr) {
        engine::Tweens::Kill(*target);
    }
}

} // namespace

void CommonStartUI::Reflect(engine::TypeBuilder<CommonStartUI>& type) {
    type.Field(ENGINE_FIELD(m_joytickHandImg))
        .Field(ENGINE_FIELD(m_joyStickMovePaths))
        .Field(ENGINE_FIELD(m_slidefinger))
        .Field(ENGINE_FIELD(m_slidefingerInitPos))
        .Field(ENGINE_FIELD(m_slidefingerTarget))
        .Field(ENGINE_FIELD(m_dragAndReleaseHandRoot))
        .Field(ENGINE_FIELD(m_dragAndReleaseHandImg))
        .Field(ENGINE_FIELD(m_dragAndReleaseMovePaths))
        .Field(ENGINE_FIELD(m_joyStickRoot))
        .Field(ENGINE_FIELD(m_slideRoot))
        .Field(ENGINE_FIELD(m_tapRoot))
        .Field(ENGINE_FIELD(m_dragAndReeleaseRoot))
        .Field(ENGINE_FIELD(m_tapStartArea))
        .Field(ENGINE_FIELD(m_goalTxt));
}

// The goal text is not touched here. Dismiss hides it, so an overlay that is shown again needs a
// SetGoal call as well.
void CommonStartUI::Init(CommonStartUIType uiType) {
    SetActive(m_joyStickRoot, uiType == JoyStick);
    SetActive(m_slideRoot, uiType == Slide);
    SetActive(m_tapRoot, uiType == Tap);
    SetActive(m_dragAndReeleaseRoot, uiType == DragAndRelease);
    // OnTap switches this area off, so each new showing has to switch it back on.
    SetActive(m_tapStartArea, true);
    switch (uiType) {
    case JoyStick:
        PlayJoyStickHint();
        break;
    case Slide:
        PlaySlideHint();
        break;
    case DragAndRelease:
        // The world positions are read once and reused by later calls, so markers moved afterwards
        // do not change the path. Markers that no longer exist are left out.
        if (m_dragAndReleasePaths.empty()) {
            for (const auto& point : m_dragAndReleaseMovePaths) {
                if (const engine::Transform* marker = point.Get()) {
                    m_dragAndReleasePaths.push_back(marker->Position());
                }
            }
        }
        PlayDragAndReleasePass();
        break;
    default:
        break;
    }
    // Dismiss leaves this true, and OnDragAndReleaseArrived would then end the hint after a single
    // pass.
    m_isDisable = false;
}

void CommonStartUI::PlayJoyStickHint() {
    engine::Transform* hand = m_joytickHandImg.Get();
    if (hand == nullptr) {
        return;
    }
    // Unlike the drag-and-release path, these positions are collected anew on each call.
    std::vector<glm::vec3> points;
    for (const auto& point : m_joyStickMovePaths) {
        if (const engine::Transform* marker = point.Get()) {
            points.push_back(marker->Position());
        }
    }
    // The path loops without end, so a second Init without this kill would leave two tweens moving
    // the same hand.
    engine::Tweens::Kill(*hand);
    engine::Tweens::Path(*hand, std::move(points), 2.0f).SetLoops(-1, engine::LoopType::Restart);
}

void CommonStartUI::PlaySlideHint() {
    engine::Transform* finger = m_slidefinger.Get();
    if (finger == nullptr) {
        return;
    }
    // The finger is put on the start marker before the tween begins, since the swing runs between
    // that x and the target's x. The height stays that of the start marker, because only x is
    // animated.
    if (const engine::Transform* start = m_slidefingerInitPos.Get()) {
        finger->SetLocalPosition(start->LocalPosition());
    }
    engine::Tweens::Kill(*finger);
    if (const engine::Transform* target = m_slidefingerTarget.Get()) {
        engine::Tweens::LocalMoveX(*finger, target->LocalPosition().x, 2.0f)
            .SetEase(engine::Ease::InOutCubic)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void CommonStartUI::PlayDragAndReleasePass() {
    engine::Transform* root = m_dragAndReleaseHandRoot.Get();
    engine::ui::Image* image = m_dragAndReleaseHandImg.Get();
    // Both kills come before the null check, so the image's tweens stop even when there is no hand
    // root to move.
    Kill(root);
    Kill(image);
    if (root == nullptr) {
        return;
    }
    if (!m_dragAndReleaseMovePaths.empty()) {
        if (const engine::Transform* first = m_dragAndReleaseMovePaths.front().Get()) {
            root->SetPosition(first->Position());
        }
    }
    // The previous arrival left the image transparent and enlarged, so each pass restores both
    // before the hand sets off.
    if (image != nullptr) {
        image->SetAlpha(1.0f);
        image->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    engine::Tweens::Path(*root, m_dragAndReleasePaths, 1.5f).OnComplete([this] {
        OnDragAndReleaseArrived();
    });
}

void CommonStartUI::OnDragAndReleaseArrived() {
    // After a dismissal an arrival starts neither the fade nor the pause, which breaks the chain
    // of passes.
    if (m_isDisable) {
        return;
    }
    if (engine::ui::Image* image = m_dragAndReleaseHandImg.Get()) {
        // The growth and fade take 0.6 s and the pause of 0.8 s starts at the same moment, so the
        // hand is invisible for about 0.2 s. With 1.5 s of travel, one full round lasts about 2.3
        // s.
        engine::Tweens::Scale(image->GetTransform(), 1.1f, 0.6f);
        engine::ui::UiTweens::Fade(*image, 0.0f, 0.6f);
    }
    // Tied to the overlay, so that a pause still running when the scene goes calls nothing.
    engine::Tweens::DelayedCall(*this, 0.8f, [this] { PlayDragAndReleasePass(); });
}

void CommonStartUI::OnTap() {
    // The event goes out last, so a listener that answers it by calling Init does not have its new
    // hint hidden again by Dismiss.
    SetActive(m_tapStartArea, false);
    Dismiss();
    Zor::Singleton<Zor::Event::EventManager>::Instance().SendEvent(UIConsts::ON_TAP_COMMON_START_UI);
}

void CommonStartUI::SetGoal(const std::string& goal) {
    if (engine::ui::Text* text = m_goalTxt.Get()) {
        text->SetText(goal);
        text->GetGameObject().SetActive(!goal.empty());
    }
}

void CommonStartUI::OnDisable() {
    Dismiss();
}

void CommonStartUI::Dismiss() {
    // Raised before the kills, so that an arrival callback reached from here on returns at once.
    m_isDisable = true;
    Kill(m_joytickHandImg.Get());
    Kill(m_slidefinger.Get());
    Kill(m_dragAndReleaseHandRoot.Get());
    Kill(m_dragAndReleaseHandImg.Get());
    SetActive(m_joyStickRoot, false);
    SetActive(m_slideRoot, false);
    SetActive(m_tapRoot, false);
    SetActive(m_dragAndReeleaseRoot, false);
    if (engine::ui::Text* goal = m_goalTxt.Get()) {
        goal->GetGameObject().SetActive(false);
    }
}
