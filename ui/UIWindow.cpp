/*
 * Implements showing and hiding as one operation with opposite arguments: both go through Place,
 * which sets the clipping and scrolling parts, the position, the layer and the shown flag
 * together. OnCreate has to run before Show, since it records the position that Show returns to.
 */
#include "ui/UIWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "ui/UIConsts.h"

ENGINE_REGISTER_COMPONENT(UIWindow, "UIWindow");

void UIWindow::OnCreate() {
    m_rectTransform = dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
    // Must come before Hide, which overwrites the position with the off-screen one.
    m_originalPos = GetTransform().LocalPosition();
    Hide();
}

void UIWindow::Hide() {
    Place(false, glm::vec3(5000.0f, 5000.0f, 0.0f), UIConsts::HideUiLayer);
}

void UIWindow::Show() {
    Place(true, m_originalPos, UIConsts::ShowUiLayer);
}

void UIWindow::Place(bool shown, const glm::vec3& position, const std::string& layer) {
    engine::GameObject& object = GetGameObject();
    for (auto* mask : object.GetComponentsInChildren<engine::ui::RectMask>(true)) {
        mask->SetEnabled(shown);
    }
    for (auto* scroll : object.GetComponentsInChildren<engine::ui::ScrollRect>(true)) {
        scroll->SetEnabled(shown);
    }
    // The handle is empty when the window's transform is not a rectangle; the plain transform is
    // moved then.
    if (engine::ui::RectTransform* rect = m_rectTransform.Get()) {
        rect->SetLocalPosition(position);
    } else {
        GetTransform().SetLocalPosition(position);
    }
    // A negative index means the layer name is not known, and the object stays on its present
    // layer.
    if (const int index = engine::Layers::NameToLayer(layer); index >= 0) {
        object.SetLayer(index);
    }
    m_actived = shown;
}
