// A pressable UI element whose click calls a handler named in content and any listeners added in code.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

// Content names the handler as an operation registered with ENGINE_UI_HANDLER on a component of
// the target object ("OnClickTarget", a reference; the button's own object when unset) by its
// name ("OnClickHandler"). A click counts while the button is interactable and no group above it
// forbids interaction. While pressed, the button's scale is multiplied by PressedScale.
class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerExitHandler,
                     public IPointerClickHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // Whether a click now would count.
    bool IsInteractable() const;
    bool Pressed() const { return m_pressed; }
    bool Selected() const { return m_selected; }

    GameObject* OnClickTarget() const;
    const std::string& OnClickHandler() const { return m_onClickHandler; }
    void SetOnClick(GameObject* target, std::string handler);
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() { m_listeners.clear(); }

    // Runs the click: the named handler, then the listeners.
    void Click();

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
    void OnSelect() override { m_selected = true; }
    void OnDeselect() override { m_selected = false; }
    void OnDisable() override;

    static void Reflect(TypeBuilder<Button>& type);

private:
    void Unpress();

    bool m_interactable = true;
    Handle<GameObject> m_onClickTarget;
    std::string m_onClickHandler;
    float m_pressedScale = 1.0f;

    std::vector<std::function<void()>> m_listeners;
    glm::vec3 m_restScale{1.0f};
    bool m_pressed = false;
    bool m_selected = false;
};

} // namespace engine::ui
