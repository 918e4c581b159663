#include "engine/ui/RectTransform.h"

#include <typeinfo>

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(RectTransform, "RectTransform");

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("AnchorMin", &RectTransform::m_anchorMin)
        .Field("AnchorMax", &RectTransform::m_anchorMax)
        .Field("Pivot", &RectTransform::m_pivot)
        .Field("AnchoredPosition", &RectTransform::m_anchoredPosition)
        .Field("SizeDelta", &RectTransform::m_sizeDelta);
}

// A write to the local position through the plain transform is taken in at the next layout,
// against the anchors as they are then. Setters of the anchored position first take in such a
// pending write, so that it is not mistaken for one made after them.
void RectTransform::SetAnchorMin(const glm::vec2& anchor) {
    m_anchorMin = anchor;
    MarkChanged();
}

void RectTransform::SetAnchorMax(const glm::vec2& anchor) {
    m_anchorMax = anchor;
    MarkChanged();
}

void RectTransform::SetPivot(const glm::vec2& pivot) {
    m_pivot = pivot;
    MarkChanged();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    (void)LocalPosition();
    m_anchoredPosition = position;
    MarkChanged();
}

void RectTransform::SetSizeDelta(const glm::vec2& size) {
    m_sizeDelta = size;
    MarkChanged();
}

void RectTransform::SetOffsetMin(const glm::vec2& offset) {
    const glm::vec2 shift = offset - OffsetMin();
    m_sizeDelta -= shift;
    m_anchoredPosition += shift * (glm::vec2(1.0f) - m_pivot);
    MarkChanged();
}

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
    const glm::vec2 shift = offset - OffsetMax();
    m_sizeDelta += shift;
    m_anchoredPosition += shift * m_pivot;
    MarkChanged();
}

glm::vec2 RectTransform::Size() const {
    (void)LocalPosition();
    return m_size;
}

void RectTransform::SetLocalPosition(const glm::vec3& position) {
    (void)LocalPosition();
    Transform::SetLocalPosition(position);
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const glm::vec2 size = Size();
    const glm::vec2 min = -size * m_pivot;
    const glm::vec2 max = min + size;
    const glm::mat4& toWorld = LocalToWorldMatrix();
    auto at = [&toWorld](float x, float y) { return glm::vec3(toWorld * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(min.x, min.y), at(min.x, max.y), at(max.x, max.y), at(max.x, min.y)};
}

bool RectTransform::ContainsWorldPoint(const glm::vec2& point) const {
    const glm::vec2 size = Size();
    const glm::mat4& m = LocalToWorldMatrix();
    // Solves the x and y rows of the placement for the local point.
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    if (det == 0.0f) {
        return false;
    }
    const glm::vec2 d = point - glm::vec2(m[3]);
    const glm::vec2 local((d.x * m[1][1] - m[1][0] * d.y) / det, (m[0][0] * d.y - d.x * m[0][1]) / det);
    const glm::vec2 min = -size * m_pivot;
    return local.x >= min.x && local.y >= min.y && local.x <= min.x + size.x && local.y <= min.y + size.y;
}

void RectTransform::UpdateLocal() {
    glm::vec2 parentMin(0.0f);
    glm::vec2 parentSize(0.0f);
    if (const Transform* parent = Parent(); parent != nullptr && typeid(*parent) == typeid(RectTransform)) {
        const auto& rect = static_cast<const RectTransform&>(*parent);
        parentSize = rect.m_size;
        parentMin = -parentSize * rect.m_pivot;
    }
    const glm::vec2 anchorLow = parentMin + parentSize * m_anchorMin;
    const glm::vec2 anchorSpan = parentSize * (m_anchorMax - m_anchorMin);
    m_anchorPoint = anchorLow + anchorSpan * m_pivot;
    m_size = anchorSpan + m_sizeDelta;
    // A write through the plain transform since the last layout counts from today's anchors, so
    // that a parent change keeping the world placement keeps it here too.
    const glm::vec3 local = LocalPosition();
    if (m_hasLayout && glm::vec2(local) != m_laidOut) {
        m_anchoredPosition = glm::vec2(local) - m_anchorPoint;
    }
    m_laidOut = m_anchorPoint + m_anchoredPosition;
    m_hasLayout = true;
    if (m_laidOut != glm::vec2(local)) {
        Transform::SetLocalPosition({m_laidOut, local.z});
    }
}

} // namespace engine::ui
