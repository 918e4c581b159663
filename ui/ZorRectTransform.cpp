/*
 * Lays out a rectangle against its parent by anchors, either stretched along one axis and fixed in
 * size on the other, or stretched on both. Stretch picks a named layout by enum value; the named
 * one-axis layouts pass a line of 0, 0.5 or 1 to Horizontal or Vertical. These set the anchors,
 * then the pivot if asked, and hand over to a helper that writes paddings, offset and size. The
 * full stretch sets its anchors and offsets directly.
 */
#include "ui/ZorRectTransform.h"

namespace Zor::UI {

void ZorRectTransform::Stretch(RectTransform& rect, ZorRectStretch stretch, float leftOrOffsetX,
                               float topOrOffsetY, float rightOrWidth, float bottomOrHeight,
                               bool adjustPivot) {
    // The four numbers change meaning with the layout. Horizontal ones read them as left padding,
    // y offset, right padding, height; vertical ones as x offset, top padding, width, bottom
    // padding; the full stretch as left, top, right and bottom padding.
    const float a = leftOrOffsetX;
    const float b = topOrOffsetY;
    const float c = rightOrWidth;
    const float d = bottomOrHeight;
    // There is no default, so a value without a case leaves the rectangle as it is.
    switch (stretch) {
    case ZorRectStretch::HorizontalTop:
        StretchHorizontalTop(rect, a, b, c, d, adjustPivot);
        break;
    case ZorRectStretch::HorizontalCenter:
        StretchHorizontalCenter(rect, a, b, c, d, adjustPivot);
        break;
    case ZorRectStretch::HorizontalBottom:
        StretchHorizontalBottom(rect, a, b, c, d, adjustPivot);
        break;
    case ZorRectStretch::VerticalLeft:
        StretchVerticalLeft(rect, a, b, c, d, adjustPivot);
        break;
    case ZorRectStretch::VerticalCenter:
        StretchVerticalCenter(rect, a, b, c, d, adjustPivot);
        break;
    case ZorRectStretch::VerticalRight:
        StretchVerticalRight(rect, a, b, c, d, adjustPivot);
        break;
    case ZorRectStretch::FullStretch:
        // The full stretch takes no pivot choice, so adjustPivot has no effect here.
        StretchFull(rect, a, b, c, d);
        break;
    }
}

void ZorRectTransform::Horizontal(RectTransform& rect, float line, float paddingLeft, float offsetY,
                                  float paddingRight, float height, bool adjustPivot) {
    rect.SetAnchorMin({0.0f, line});
    rect.SetAnchorMax({1.0f, line});
    // Moves the pivot onto the anchor line and keeps its x. Otherwise the pivot stays, and the
    // same offsetY can place the rectangle differently.
    if (adjustPivot) {
        rect.SetPivot({rect.Pivot().x, line});
    }
    // Comes last, so the paddings and size are applied to the final anchors and pivot.
    SetStretchHorizontalRect(rect, paddingLeft, offsetY, paddingRight, height);
}

void ZorRectTransform::Vertical(RectTransform& rect, float line, float offsetX, float paddingTop, float width,
                                float paddingBottom, bool adjustPivot) {
    // The mirror of Horizontal: the anchors share the x position `line` and span the parent's
    // whole height, and only the pivot's x is adjusted.
    rect.SetAnchorMin({line, 0.0f});
    rect.SetAnchorMax({line, 1.0f});
    if (adjustPivot) {
        rect.SetPivot({line, rect.Pivot().y});
    }
    SetStretchVerticalRect(rect, offsetX, paddingTop, width, paddingBottom);
}

void ZorRectTransform::StretchHorizontalTop(RectTransform& rect, float paddingLeft, float offsetY,
                                            float paddingRight, float height, bool adjustPivot) {
    Horizontal(rect, 1.0f, paddingLeft, offsetY, paddingRight, height, adjustPivot);
}

void ZorRectTransform::StretchHorizontalCenter(RectTransform& rect, float paddingLeft, float offsetY,
                                               float paddingRight, float height, bool adjustPivot) {
    Horizontal(rect, 0.5f, paddingLeft, offsetY, paddingRight, height, adjustPivot);
}

void ZorRectTransform::StretchHorizontalBottom(RectTransform& rect, float paddingLeft, float offsetY,
                                               float paddingRight, float height, bool adjustPivot) {
    Horizontal(rect, 0.0f, paddingLeft, offsetY, paddingRight, height, adjustPivot);
}

void ZorRectTransform::StretchVerticalLeft(RectTransform& rect, float offsetX, float paddingTop, float width,
                                           float paddingBottom, bool adjustPivot) {
    Vertical(rect, 0.0f, offsetX, paddingTop, width, paddingBottom, adjustPivot);
}

void ZorRectTransform::StretchVerticalCenter(RectTransform& rect, float offsetX, float paddingTop,
                                             float width, float paddingBottom, bool adjustPivot) {
    Vertical(rect, 0.5f, offsetX, paddingTop, width, paddingBottom, adjustPivot);
}

void ZorRectTransform::StretchVerticalRight(RectTransform& rect, float offsetX, float paddingTop, float width,
                                            float paddingBottom, bool adjustPivot) {
    Vertical(rect, 1.0f, offsetX, paddingTop, width, paddingBottom, adjustPivot);
}

void ZorRectTransform::StretchFull(RectTransform& rect, float paddingLeft, float paddingTop,
                                   float paddingRight, float paddingBottom) {
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    // The minimum corner takes left and bottom, the maximum corner right and top. The latter are
    // negated because moving inward from that corner means going down in value: paddings of 10,
    // 20, 30, 40 give (10, 40) and (-30, -20).
    rect.SetOffsetMin({paddingLeft, paddingBottom});
    rect.SetOffsetMax({-paddingRight, -paddingTop});
}

// Each step keeps the component it does not name, in this order.
void ZorRectTransform::SetStretchHorizontalRect(RectTransform& rect, float paddingLeft, float offsetY,
                                                float paddingRight, float height) {
    // Left 10, offsetY -5, right 20 and height 60 write 10 and -20 as the offsets' x, -5 as the
    // anchored y and 60 as the size's y. The other component is read afresh in each step, so it
    // includes what the earlier steps did to it.
    rect.SetOffsetMin({paddingLeft, rect.OffsetMin().y});
    rect.SetOffsetMax({-paddingRight, rect.OffsetMax().y});
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, offsetY});
    rect.SetSizeDelta({rect.SizeDelta().x, height});
}

void ZorRectTransform::SetStretchVerticalRect(RectTransform& rect, float offsetX, float paddingTop,
                                              float width, float paddingBottom) {
    // Same sequence with the axes exchanged: the paddings go to y, bottom as given and top
    // negated, then the position and width go to x. A top padding of 20 is written as -20.
    rect.SetOffsetMin({rect.OffsetMin().x, paddingBottom});
    rect.SetOffsetMax({rect.OffsetMax().x, -paddingTop});
    rect.SetAnchoredPosition({offsetX, rect.AnchoredPosition().y});
    rect.SetSizeDelta({width, rect.SizeDelta().y});
}

} // namespace Zor::UI
