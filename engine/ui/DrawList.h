// What a canvas shows, in drawing order: every live graphic below it with its screen corners,
// colour, clip and hit flags, kept up to date cheaply from frame to frame.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine::ui {

class Graphic;
class RectMask;
class RectTransform;

// One graphic to draw. Screen units are the canvas's world units: pixels from the screen's
// bottom-left corner, y up.
struct DrawItem {
    const Graphic* graphic = nullptr;
    // The graphic's rectangle; null for a graphic on a plain transform, which has no area.
    const RectTransform* rect = nullptr;
    // The graphic's colour, its alpha multiplied by the opacity of the groups above it.
    Color color;
    // The part shown (all of it but for a filled image): bottom-left, top-left, top-right,
    // bottom-right.
    std::array<glm::vec2, 4> corners{};
    // The part of the sprite shown, as fractions of it from its bottom-left corner.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    // A point p of the rectangle's local space (a text glyph's pen, say) is at
    // origin + p.x * axisX + p.y * axisY on the screen.
    glm::vec2 origin{0.0f};
    glm::vec2 axisX{1.0f, 0.0f};
    glm::vec2 axisY{0.0f, 1.0f};
    // The whole rectangle in local space: its lower-left corner from the pivot, and its size.
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectSize{0.0f};
    // Index into the clips, or -1 when nothing clips it.
    int clip = -1;
    // Whether the pointer can hit it: its own flag and the groups above it.
    bool raycastTarget = false;
};

// A screen-aligned clip box; an empty one (max below min) clips everything away.
struct ClipRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Contains(const glm::vec2& point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
};

// A frame where nothing changed walks the tree below the canvas once, comparing each node and its
// placement version with the last frame's, and stops there. Moved nodes bring the geometry up to
// date; a changed element (see UiElement) or tree rebuilds the list. Storage is kept, so once the
// lists have grown an update allocates nothing.
class DrawList {
public:
    // True when the list changed since the last call.
    bool Update(const Transform& root);
    // Forgets the list, so that the next update rebuilds it.
    void Invalidate() { m_built = false; }

    const std::vector<DrawItem>& Items() const { return m_items; }
    const std::vector<ClipRect>& Clips() const { return m_clips; }
    // Bumped by every change of the list.
    std::uint64_t Version() const { return m_version; }

    // Appends to `hits` the indices of the items under a screen point, topmost first.
    void Raycast(const glm::vec2& point, std::vector<int>& hits) const;

private:
    struct Node {
        const Transform* transform;
        std::uint64_t version;
    };
    struct Frame {
        const Transform* transform;
        int clip;
        float alpha;
        bool blocks;
    };
    struct ClipSource {
        const RectTransform* rect;
        int parent;
    };

    // Compares the tree with the last walk; false when its shape or its elements changed.
    bool Walk(const Transform& root, bool& moved);
    void Rebuild(const Transform& root);
    void Place();

    std::vector<Node> m_nodes;
    std::vector<DrawItem> m_items;
    std::vector<ClipRect> m_clips;
    std::vector<ClipSource> m_clipSources;
    std::vector<const Transform*> m_walk;
    std::vector<Frame> m_frames;
    std::uint64_t m_changes = 0;
    std::uint64_t m_version = 0;
    bool m_built = false;
};

} // namespace engine::ui
