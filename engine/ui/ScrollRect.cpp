/*
 * Turns the content's place in the viewport into a fraction and back. Both directions start from
 * Measure, which gives the two boxes in the viewport's local space, and scale by the slack, the
 * content's extent less the viewport's. Setting a position moves the content through its anchored
 * position.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <limits>

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(ScrollRect, "ScrollRect");

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& type) {
    type.Field("Content", &ScrollRect::m_content)
        .Field("Viewport", &ScrollRect::m_viewport)
        .Field("Horizontal", &ScrollRect::m_horizontal)
        .Field("Vertical", &ScrollRect::m_vertical);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = m_viewport.Get()) {
        return viewport;
    }
    // Null when the object has a plain transform; Measure then fails, so positions read 0 and
    // setting one does nothing.
    return dynamic_cast<RectTransform*>(&GetTransform());
}

bool ScrollRect::Measure(Bounds& content, Bounds& view) const {
    const RectTransform* contentRect = m_content.Get();
    const RectTransform* viewport = Viewport();
    if (contentRect == nullptr || viewport == nullptr) {
        return false;
    }
    view.min = viewport->RectMin();
    view.max = view.min + viewport->Size();
    // The box starts inside out, so that the first corner sets both ends. Taking all four corners
    // keeps it right for content turned against the viewport.
    content.min = glm::vec2(std::numeric_limits<float>::max());
    content.max = glm::vec2(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : contentRect->WorldCorners()) {
        const glm::vec2 local(viewport->InverseTransformPoint(corner));
        content.min = glm::min(content.min, local);
        content.max = glm::max(content.max, local);
    }
    return true;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds content;
    Bounds view;
    if (!Measure(content, view)) {
        return 0.0f;
    }
    const float slack = (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
    if (slack <= 0.0f) {
        return content.max[axis] >= view.max[axis] ? 1.0f : 0.0f;
    }
    // With a view from 0 to 100 and content from -50 to 250, the slack is 200 and the position 50
    // / 200 = 0.25. Content moved past an edge reads below 0 or above 1.
    return (view.min[axis] - content.min[axis]) / slack;
}

void ScrollRect::SetNormalizedPosition(float position, int axis) {
    Bounds content;
    Bounds view;
    if (!Measure(content, view)) {
        return;
    }
    const float slack = (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
    if (slack <= 0.0f) {
        return;
    }
    // The reading solved for the content's low edge: 0.25 with a slack of 200 and a view from 0
    // puts it at -50.
    const float wanted = view.min[axis] - position * slack;
    RectTransform& rect = *m_content.Get();
    // The shift is measured in the viewport's space; the content's parent may turn or scale it.
    glm::vec3 shift(0.0f);
    shift[axis] = wanted - content.min[axis];
    // A shift has no origin, so the 3x3 part leaves translation out. It goes through world space
    // into the space of the content's parent, where the anchored position is measured.
    glm::vec3 parentShift = glm::mat3(Viewport()->LocalToWorldMatrix()) * shift;
    if (const Transform* parent = rect.Parent()) {
        parentShift = glm::mat3(parent->WorldToLocalMatrix()) * parentShift;
    }
    rect.SetAnchoredPosition(rect.AnchoredPosition() + glm::vec2(parentShift));
}

} // namespace engine::ui
