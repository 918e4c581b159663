// A scroll view: a content rectangle moved within a viewport, with its position as a fraction.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace engine::ui {

// The viewport is the scroll view's own rectangle unless another is named; the content should be
// a child of it. A normalised position of 0 shows the content's bottom (or left) edge, 1 its top
// (or right) edge. Content no taller than the viewport reads 1 when its top is at or above the
// viewport's top and 0 otherwise, and setting a position leaves it where it is.
class ScrollRect final : public Component {
public:
    RectTransform* Content() const { return m_content.Get(); }
    void SetContent(RectTransform* content) { m_content = content; }
    RectTransform* Viewport() const;
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }

    float VerticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(position, 1); }
    float HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(position, 0); }

    static void Reflect(TypeBuilder<ScrollRect>& type);

private:
    struct Bounds {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };
    // The content's box in the viewport's local space, and the viewport's own rectangle.
    bool Measure(Bounds& content, Bounds& view) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float position, int axis);

    Handle<RectTransform> m_content;
    Handle<RectTransform> m_viewport;
    bool m_horizontal = false;
    bool m_vertical = true;
};

} // namespace engine::ui
