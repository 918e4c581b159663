// Base of every window: a scene object made from a template that hides by moving off screen onto
// a hidden layer, and shows by coming back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <string>

// A window is never deactivated by hiding, so its components, tweens and delayed calls keep
// running while it is hidden. Hiding switches off the clipping masks and scroll views of the whole
// window (inactive parts included), puts the window's root at (5000, 5000, 0) and on the hidden
// layer; showing switches them all on again and puts the root back where it was when the window
// was created, on the UI layer.
class UIWindow : public engine::Component {
public:
    bool Actived() const { return m_actived; }

    // Records the window's place and hides it. Windows that extend it run this first.
    void OnCreate() override;
    virtual void Hide();
    virtual void Show();
    void Open() {}

protected:
    engine::Handle<engine::ui::RectTransform> m_rectTransform;
    glm::vec3 m_originalPos{0.0f};
    bool m_actived = false;

private:
    void Place(bool shown, const glm::vec3& position, const std::string& layer);
};
