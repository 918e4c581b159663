// Scrolling a scroll view to either end.
#pragma once

#include "engine/ui/ScrollRect.h"

class ScrollRectExtension {
public:
    static void ScrollToTop(engine::ui::ScrollRect& scrollRect) {
        scrollRect.SetVerticalNormalizedPosition(1.0f);
    }
    static void ScrollToBottom(engine::ui::ScrollRect& scrollRect) {
        scrollRect.SetVerticalNormalizedPosition(0.0f);
    }
};
