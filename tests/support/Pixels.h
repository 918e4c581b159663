// Loose facts about captured pictures for the rendering tests: colours of regions, counts of pixels.
#pragma once

#include "engine/render/Image.h"

#include <cstdlib>
#include <functional>

namespace topple::test {

struct Rgb {
    int r, g, b;
};

// The mean colour of the rectangle [x0, x1) x [y0, y1), rows from the top.
Rgb MeanColor(const engine::Image& image, int x0, int y0, int x1, int y1);
// How many pixels of the picture satisfy `test`.
int CountPixels(const engine::Image& image, const std::function<bool(Rgb)>& test);

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
// Saturated red, as the obstacles are.
inline bool Danger(Rgb c) {
    return c.r > 150 && c.g < 90 && c.b < 100;
}
// The avatar's teal.
inline bool Teal(Rgb c) {
    return c.g > c.r + 50 && c.b > c.r + 30;
}

} // namespace topple::test
