/*
 * Turns pointer events into a pressed look and clicks. OnPointerDown saves the scale and shrinks
 * or grows it; pointer up, pointer exit, disabling and loss of interactability all end the press
 * through Unpress, which restores it. OnPointerClick checks IsInteractable before calling Click;
 * Click itself does not, so code calling it directly runs the handlers regardless.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Handlers.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(Button, "Button");

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Field("Interactable", &Button::m_interactable)
        .Field("OnClickTarget", &Button::m_onClickTarget)
        .Field("OnClickHandler", &Button::m_onClickHandler)
        .Field("PressedScale", &Button::m_pressedScale);
}

void Button::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) {
        Unpress();
    }
}

bool Button::IsInteractable() const {
    return m_interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

GameObject* Button::OnClickTarget() const {
    // A reference that was never set means the button's own object; one whose object has gone
    // gives null, which Click reports instead of falling back.
    return m_onClickTarget.WasSet() ? m_onClickTarget.Get() : &GetGameObject();
}

void Button::SetOnClick(GameObject* target, std::string handler) {
    m_onClickTarget = target;
    m_onClickHandler = std::move(handler);
}

void Button::AddListener(std::function<void()> listener) {
    m_listeners.push_back(std::move(listener));
}

void Button::Click() {
    if (!m_onClickHandler.empty()) {
        GameObject* target = OnClickTarget();
        if (target == nullptr) {
            Log::Error("[Button] - \"" + GetGameObject().Name() + "\": the target of \"" + m_onClickHandler +
                       "\" is gone.");
        } else if (!Handlers::Instance().Invoke(*target, m_onClickHandler)) {
            Log::Error("[Button] - \"" + GetGameObject().Name() + "\": \"" + target->Name() +
                       "\" has no handler \"" + m_onClickHandler + "\".");
        }
    }
    // A listener may add or remove listeners; the ones there when the click began are called.
    const std::size_t count = m_listeners.size();
    // The second test ends the loop if a listener shortens the list.
    for (std::size_t i = 0; i < count && i < m_listeners.size(); ++i) {
        // Called through a copy, because a listener that adds or clears listeners can move or
        // destroy the stored one while it runs.
        auto listener = m_listeners[i];
        listener();
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    // A second press must not get past here: with a factor of 0.9 it would save 0.9 as the rest
    // scale, and the button would stay small after release.
    if (!IsInteractable() || m_pressed) {
        return;
    }
    m_pressed = true;
    m_restScale = GetTransform().LocalScale();
    if (m_pressedScale != 1.0f) {
        GetTransform().SetLocalScale(m_restScale * m_pressedScale);
    }
}

void Button::OnPointerUp(const PointerEventData&) {
    Unpress();
}

void Button::OnPointerExit(const PointerEventData&) {
    Unpress();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        Click();
    }
}

void Button::OnDisable() {
    Unpress();
    m_selected = false;
}

void Button::Unpress() {
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    if (m_pressedScale != 1.0f) {
        GetTransform().SetLocalScale(m_restScale);
    }
}

} // namespace engine::ui
