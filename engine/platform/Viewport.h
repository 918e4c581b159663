// Sizes and rectangles of pixels on a drawing surface, and where the game's picture sits on it.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// Origin at the bottom-left corner of the surface, as GL counts.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The part of `surface` the picture fills: all of it, except that a surface wider than `aspect`
// (width over height) gets equal bars left and right. A taller surface is used whole, as a tall
// phone would be.
PixelRect GameViewportFor(PixelSize surface, float aspect);

// A window position (screen units from the top-left corner, y down, as window systems report the
// cursor) in pixels of the game viewport (from its bottom-left corner, y up), kept inside it so
// that a press on a bar lands on the picture's edge.
glm::vec2 WindowToViewport(glm::vec2 windowPoint, PixelSize windowSize, PixelSize surface,
                           const PixelRect& viewport);

} // namespace engine
