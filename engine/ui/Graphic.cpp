/*
 * The setters note a change only when the value differs, so writing the same colour or flag again
 * does not make the draw list rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

#include <typeinfo>

namespace engine::ui {

void Graphic::SetColor(const Color& color) {
    if (color != m_color) {
        m_color = color;
        NoteChange();
    }
}

void Graphic::SetRaycastTarget(bool target) {
    if (target != m_raycastTarget) {
        m_raycastTarget = target;
        NoteChange();
    }
}

RectTransform* Graphic::Rect() const {
    Transform& transform = GetTransform();
    // RectTransform is final, so comparing exact types misses no subclass and makes the static
    // cast valid.
    return typeid(transform) == typeid(RectTransform) ? static_cast<RectTransform*>(&transform) : nullptr;
}

} // namespace engine::ui
