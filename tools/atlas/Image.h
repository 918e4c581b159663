// RGBA pictures for the atlas tool, read from and written to PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools::atlas {

// Straight (not premultiplied) 8-bit RGBA, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// The picture in a PNG file, converted to RGBA, or nothing with the reason in `error`.
std::optional<Image> ReadPng(const std::filesystem::path& file, std::string& error);
bool WritePng(const std::filesystem::path& file, const Image& image, std::string& error);

// The `w` × `h` pixels of `image` from (x, y), which must lie inside it.
Image Crop(const Image& image, int x, int y, int w, int h);

// Gives every fully transparent pixel the colour of the nearest visible ones (alpha stays 0), so
// that bilinear filtering of straight alpha blends towards the edge colour instead of black.
void BleedIntoTransparent(Image& image);

// The picture over an opaque background colour (0xRRGGBB), with `margin` pixels of it all round.
Image OverBackground(const Image& image, std::uint32_t background, int margin);

} // namespace tools::atlas
