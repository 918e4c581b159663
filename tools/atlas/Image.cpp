/*
 * Does the pixel work of the atlas tool on straight RGBA bytes. ReadPng and WritePng go through
 * the stb libraries, whose code is compiled in here, and give the reason for a failure in `error`.
 * Crop and OverBackground build a new picture, while BleedIntoTransparent changes the one it is
 * given.
 */
#include "tools/atlas/Image.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <memory>

namespace tools::atlas {

std::optional<Image> ReadPng(const std::filesystem::path& file, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes stb expand the picture to RGBA, so `channels` merely receives
    // what the file itself had. The buffer belongs to stb and is released with its own function on
    // every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(file.string().c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        error = file.string() + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    Image image(width, height);
    std::copy_n(pixels.get(), image.rgba.size(), image.rgba.begin());
    return image;
}

bool WritePng(const std::filesystem::path& file, const Image& image, std::string& error) {
    if (stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

Image Crop(const Image& image, int x, int y, int w, int h) {
    Image out(w, h);
    for (int row = 0; row < h; ++row) {
        std::copy_n(image.At(x, y + row), static_cast<std::size_t>(w) * 4, out.At(0, row));
    }
    return out;
}

void BleedIntoTransparent(Image& image) {
    // Grows the visible region one ring at a time; each pixel of a ring takes the mean colour of its
    // neighbours coloured before that ring, so every pixel is visited once.
    enum : std::uint8_t { kEmpty, kQueued, kColoured };
    const int w = image.width;
    const int h = image.height;
    std::vector<std::uint8_t> state(static_cast<std::size_t>(w) * h, kEmpty);
    const auto stateAt = [&](int x, int y) -> std::uint8_t& {
        return state[static_cast<std::size_t>(y) * w + x];
    };
    const int offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const auto forNeighbours = [&](int x, int y, auto&& visit) {
        for (const auto& d : offsets) {
            const int nx = x + d[0];
            const int ny = y + d[1];
            if (nx >= 0 && ny >= 0 && nx < w && ny < h) {
                visit(nx, ny);
            }
        }
    };

    std::vector<std::pair<int, int>> ring;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Any alpha above 0 counts as visible, so even a pixel of alpha 1 keeps its colour and
            // passes it on.
            if (image.At(x, y)[3] != 0) {
                stateAt(x, y) = kColoured;
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (stateAt(x, y) != kEmpty) {
                continue;
            }
            bool touches = false;
            // Queued neighbours do not count. If they did, the scan would run on from one queued
            // pixel to the next and the first ring would be thicker than one pixel.
            forNeighbours(x, y, [&](int nx, int ny) { touches = touches || stateAt(nx, ny) == kColoured; });
            if (touches) {
                stateAt(x, y) = kQueued;
                ring.emplace_back(x, y);
            }
        }
    }

    std::vector<std::pair<int, int>> next;
    // A picture that is wholly transparent, or has no transparent pixel, starts with an empty ring
    // and is left as it is.
    while (!ring.empty()) {
        for (const auto& [x, y] : ring) {
            int sum[3] = {0, 0, 0};
            int count = 0;
            forNeighbours(x, y, [&](int nx, int ny) {
                if (stateAt(nx, ny) == kColoured) {
                    const std::uint8_t* p = image.At(nx, ny);
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++count;
                }
            });
            std::uint8_t* p = image.At(x, y);
            for (int c = 0; c < 3; ++c) {
                // `count` is at least 1, since a pixel is queued only beside a coloured one.
                // Adding half of it rounds to the nearest value: a sum of 301 over 2 gives 302 / 2
                // = 151.
                p[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
        next.clear();
        // The ring becomes coloured only after all its means are taken, so its pixels do not feed
        // each other and the result does not depend on the scan order.
        for (const auto& [x, y] : ring) {
            stateAt(x, y) = kColoured;
        }
        for (const auto& [x, y] : ring) {
            forNeighbours(x, y, [&](int nx, int ny) {
                if (stateAt(nx, ny) == kEmpty) {
                    // Marking the pixel at once keeps it from being added again by another pixel
                    // of the ring that touches it.
                    stateAt(nx, ny) = kQueued;
                    next.emplace_back(nx, ny);
                }
            });
        }
        ring.swap(next);
    }
}

Image OverBackground(const Image& image, std::uint32_t background, int margin) {
    Image out(image.width + 2 * margin, image.height + 2 * margin);
    const int bg[3] = {static_cast<int>((background >> 16) & 0xFF),
                       static_cast<int>((background >> 8) & 0xFF), static_cast<int>(background & 0xFF)};
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* p = out.At(x, y);
            const int sx = x - margin;
            const int sy = y - margin;
            const bool inside = sx >= 0 && sy >= 0 && sx < image.width && sy < image.height;
            const std::uint8_t* s = inside ? image.At(sx, sy) : nullptr;
            // The margin counts as alpha 0, which leaves the plain background colour there.
            const int alpha = s ? s[3] : 0;
            for (int c = 0; c < 3; ++c) {
                const int top = s ? s[c] : 0;
                // The 127 rounds to the nearest value: 255 at alpha 128 over 128 gives (32640 +
                // 16256 + 127) / 255 = 192.
                p[c] = static_cast<std::uint8_t>((top * alpha + bg[c] * (255 - alpha) + 127) / 255);
            }
            p[3] = 255;
        }
    }
    return out;
}

} // namespace tools::atlas
