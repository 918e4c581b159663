// A picture in memory: 8-bit RGBA pixels, rows from the top; read from and written to PNG files.
#pragma once

#include "engine/core/ResourceStamp.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }
    // Four bytes per pixel, rows from the top.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    // Counts as a change of the picture.
    std::vector<std::uint8_t>& Pixels() {
        m_stamp.Touch();
        return m_pixels;
    }
    // What copies of the picture (textures) are kept by.
    const ResourceStamp& Stamp() const { return m_stamp; }
    // Channels of one pixel; (0, 0) is the top-left corner.
    const std::uint8_t* At(int x, int y) const {
        return &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    }

    // Turns rows bottom-up (as GL reads them) into rows top-down, or back.
    void FlipRows();

    // The PNG bytes of the picture, with or without its alpha channel.
    std::vector<std::uint8_t> EncodePng(bool withAlpha) const;
    // Writes it as a PNG file, replacing one of that name; false with the reason in `error`.
    bool WritePng(const std::filesystem::path& file, bool withAlpha, std::string& error) const;

    // Pictures wider or taller than this are refused unless a caller allows more: decoding a
    // small file can otherwise take gigabytes.
    static constexpr int kDefaultMaxSide = 4096;

    // Decodes PNG (or any format the image library reads) bytes; nothing when they are not a
    // picture or it is larger than `maxSide` on a side.
    static std::optional<Image> Decode(const std::vector<std::uint8_t>& bytes, int maxSide = kDefaultMaxSide);
    // Reads a picture file, a regular file no larger than `maxBytes` and `maxSide` on a side;
    // nothing, with the reason ("PATH: not found", "PATH: is a named pipe, not a file",
    // "PATH: 8192x8192 pixels, larger than ..."), when it cannot.
    static std::optional<Image> Load(const std::filesystem::path& file, std::string& error,
                                     std::uintmax_t maxBytes = 32u << 20, int maxSide = kDefaultMaxSide);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    ResourceStamp m_stamp;
};

} // namespace engine
