// A rectangle placed inside its parent's rectangle by anchors, a pivot, an anchored position and a
// size delta: the transform kind of every UI element.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <array>

namespace engine::ui {

// Anchors are fractions of the parent's rectangle ((0, 0) its bottom-left corner, (1, 1) its
// top-right one); the pivot is a fraction of this rectangle. The anchored position is the pivot's
// offset from the anchors' point at the pivot's fraction, and the size delta is the rectangle's
// size less the span between the anchors. A parent that is not a rectangle counts as an empty one
// at its origin.
//
// The layout is worked out lazily, when the placement is read after this rectangle or an ancestor
// changed. The local position's x and y are the layout's: a write to them through the plain
// transform (a tween, a world-position write, a parent change keeping the world placement) sets
// the anchored position, counted from the anchors as they are at the next layout. Until its first
// layout a rectangle is placed by its fields alone, which is what content files and copies carry.
class RectTransform final : public Transform {
public:
    RectTransform() : Transform(ComputesLocal{}) {}

    const glm::vec2& AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(const glm::vec2& anchor);
    const glm::vec2& AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(const glm::vec2& anchor);
    const glm::vec2& Pivot() const { return m_pivot; }
    // Keeps the anchored position, so the rectangle moves round its new pivot.
    void SetPivot(const glm::vec2& pivot);
    const glm::vec2& AnchoredPosition() const {
        (void)LocalPosition();
        return m_anchoredPosition;
    }
    void SetAnchoredPosition(const glm::vec2& position);
    const glm::vec2& SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(const glm::vec2& size);

    // The bottom-left corner's offset from the lower-left anchor, and the top-right corner's from
    // the upper-right anchor. Setting one keeps the other corner where it is.
    glm::vec2 OffsetMin() const { return AnchoredPosition() - m_sizeDelta * m_pivot; }
    void SetOffsetMin(const glm::vec2& offset);
    glm::vec2 OffsetMax() const { return AnchoredPosition() + m_sizeDelta * (glm::vec2(1.0f) - m_pivot); }
    void SetOffsetMax(const glm::vec2& offset);

    // The rectangle's size, and its lower-left corner relative to the pivot, in local units.
    glm::vec2 Size() const;
    glm::vec2 RectMin() const { return -Size() * m_pivot; }
    // Sets the local position's x and y through the anchored position, and z as it is.
    void SetLocalPosition(const glm::vec3& position);

    // The corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Whether a world point, taken along the local z axis onto the rectangle's plane, lies inside.
    bool ContainsWorldPoint(const glm::vec2& point) const;

    static void Reflect(TypeBuilder<RectTransform>& type);

protected:
    void UpdateLocal() override;

private:
    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f};

    // What the last layout found: the rectangle's size, the anchor point that the anchored
    // position counts from, and the local x and y it wrote.
    glm::vec2 m_size{100.0f};
    glm::vec2 m_anchorPoint{0.0f};
    glm::vec2 m_laidOut{0.0f};
    bool m_hasLayout = false;
};

} // namespace engine::ui
