// Layout presets that pin a UI rectangle across its parent's width, height or both, kept in from the
// sides by given margins.
#pragma once

#include "engine/ui/RectTransform.h"

#include <cstdint>

namespace Zor::UI {

enum class ZorRectStretch : std::int32_t {
    HorizontalTop = 0,
    HorizontalCenter = 1,
    HorizontalBottom = 2,
    VerticalLeft = 3,
    VerticalCenter = 4,
    VerticalRight = 5,
    FullStretch = 6,
};

// Each stretch sets the anchors to a line (or the whole parent), optionally moves the pivot onto
// that line, and then sets the edges. A horizontal kind spans the parent's width less the left
// and right insets, stands `height` tall and puts its pivot `offsetY` above the anchor line; a
// vertical kind is the same turned a quarter.
class ZorRectTransform {
public:
    using RectTransform = engine::ui::RectTransform;

    // The four numbers go to the kind's operation in order; a value outside the enumeration does
    // nothing, and the full stretch ignores `adjustPivot`.
    static void Stretch(RectTransform& rect, ZorRectStretch stretch, float leftOrOffsetX, float topOrOffsetY,
                        float rightOrWidth, float bottomOrHeight, bool adjustPivot);

    static void StretchHorizontalTop(RectTransform& rect, float paddingLeft, float offsetY,
                                     float paddingRight, float height, bool adjustPivot);
    static void StretchHorizontalCenter(RectTransform& rect, float paddingLeft, float offsetY,
                                        float paddingRight, float height, bool adjustPivot);
    static void StretchHorizontalBottom(RectTransform& rect, float paddingLeft, float offsetY,
                                        float paddingRight, float height, bool adjustPivot);
    static void StretchVerticalLeft(RectTransform& rect, float offsetX, float paddingTop, float width,
                                    float paddingBottom, bool adjustPivot);
    static void StretchVerticalCenter(RectTransform& rect, float offsetX, float paddingTop, float width,
                                      float paddingBottom, bool adjustPivot);
    static void StretchVerticalRight(RectTransform& rect, float offsetX, float paddingTop, float width,
                                     float paddingBottom, bool adjustPivot);
    static void StretchFull(RectTransform& rect, float paddingLeft, float paddingTop, float paddingRight,
                            float paddingBottom);

    // The edges alone; anchors and pivot stay as they are.
    static void SetStretchHorizontalRect(RectTransform& rect, float paddingLeft, float offsetY,
                                         float paddingRight, float height);
    static void SetStretchVerticalRect(RectTransform& rect, float offsetX, float paddingTop, float width,
                                       float paddingBottom);

private:
    static void Horizontal(RectTransform& rect, float line, float paddingLeft, float offsetY,
                           float paddingRight, float height, bool adjustPivot);
    static void Vertical(RectTransform& rect, float line, float offsetX, float paddingTop, float width,
                         float paddingBottom, bool adjustPivot);
};

} // namespace Zor::UI
