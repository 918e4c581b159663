// Base of the UI elements that are drawn and can be hit by the pointer: images and text labels.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElement.h"

namespace engine::ui {

class Graphic : public UiElement {
public:
    enum class Type : std::uint8_t { Image, Text };

    Type GraphicType() const { return m_type; }

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color);
    float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { SetColor(m_color.WithAlpha(alpha)); }
    // Whether the pointer's raycast can hit it (an invisible one still can).
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target);

    // The object's transform as a rectangle, or null when it is a plain one (which draws nothing).
    RectTransform* Rect() const;

protected:
    explicit Graphic(Type type) : UiElement(Kind::Graphic), m_type(type) {}

    template <class T>
    static void ReflectGraphic(TypeBuilder<T>& type) {
        type.Field("Color", &Graphic::m_color).Field("RaycastTarget", &Graphic::m_raycastTarget);
    }

private:
    Color m_color;
    bool m_raycastTarget = true;
    Type m_type;
};

} // namespace engine::ui
