/*
 * Walks the pixels of a picture to average a rectangle or count matches.
 */
#include "tests/support/Pixels.h"

namespace topple::test {

Rgb MeanColor(const engine::Image& image, int x0, int y0, int x1, int y1) {
    // The sums are wide, because 255 times a large picture's pixel count can pass the range of
    // int.
    long long sum[3] = {0, 0, 0};
    long long count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.At(x, y);
            for (int c = 0; c < 3; ++c) {
                sum[c] += p[c];
            }
            ++count;
        }
    }
    // An empty or reversed rectangle counts as black, which avoids dividing by zero; other means
    // are cut to whole numbers.
    if (count == 0) {
        return {0, 0, 0};
    }
    return {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
            static_cast<int>(sum[2] / count)};
}

int CountPixels(const engine::Image& image, const std::function<bool(Rgb)>& test) {
    int count = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint8_t* p = image.At(x, y);
            count += test({p[0], p[1], p[2]}) ? 1 : 0;
        }
    }
    return count;
}

} // namespace topple::test
