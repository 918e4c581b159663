/*
 * Fits the game's picture into a drawing surface and converts window positions into that picture's
 * pixels. Callers pass the rectangle from GameViewportFor on to WindowToViewport, together with
 * the same surface size, so that pointer and picture agree.
 */
#include "engine/platform/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect GameViewportFor(PixelSize surface, float aspect) {
    // Written as a negation so that a NaN aspect is caught too.
    if (surface.width <= 0 || surface.height <= 0 || !(aspect > 0.0f)) {
        return {0, 0, surface.width > 0 ? surface.width : 0, surface.height > 0 ? surface.height : 0};
    }
    // A 1920x1080 surface at 9/16 gives 607.5, rounded to 608, so the bars are (1920 - 608) / 2 =
    // 656 pixels wide.
    const int fitted = static_cast<int>(std::lround(static_cast<double>(surface.height) * aspect));
    if (fitted >= surface.width) {
        return {0, 0, surface.width, surface.height};
    }
    const int width = fitted > 0 ? fitted : 1;
    return {(surface.width - width) / 2, 0, width, surface.height};
}

glm::vec2 WindowToViewport(glm::vec2 windowPoint, PixelSize windowSize, PixelSize surface,
                           const PixelRect& viewport) {
    if (windowSize.width <= 0 || windowSize.height <= 0) {
        return glm::vec2(0.0f);
    }
    // High-density displays have more pixels than screen units.
    const float scaleX = static_cast<float>(surface.width) / static_cast<float>(windowSize.width);
    // With a 960x540 window on that 1920x1080 surface both scales are 2, so the point (480, 135)
    // becomes x = 960 - 656 = 304 and y = (540 - 135) * 2 = 810.
    const float scaleY = static_cast<float>(surface.height) / static_cast<float>(windowSize.height);
    const float x = windowPoint.x * scaleX - static_cast<float>(viewport.x);
    const float y =
        (static_cast<float>(windowSize.height) - windowPoint.y) * scaleY - static_cast<float>(viewport.y);
    // The upper bound is the full width or height, one past the last pixel's index. A negative
    // size counts as 0, because clamp needs ordered bounds.
    return {std::clamp(x, 0.0f, static_cast<float>(std::max(viewport.width, 0))),
            std::clamp(y, 0.0f, static_cast<float>(std::max(viewport.height, 0)))};
}

} // namespace engine
