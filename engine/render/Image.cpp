/*
 * Holds the pixel work and the file traffic of a picture, with the stb libraries doing the actual
 * PNG coding. Decode and Load both end in DecodeBytes, which checks the header before it decodes
 * to four channels; Load first reads the file and adds its path to the reason for a failure.
 * WritePng goes the other way: EncodePng builds the whole PNG in memory, and then the bytes go to
 * disk.
 */
#include "engine/render/Image.h"

#include "engine/core/FileText.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <span>
#include <string>

namespace engine {

namespace {

// Callback for stb's PNG writer; it appends to the vector passed as `context`, so the output may
// come in one piece or several.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The size is read from the header first, so a small file that claims a huge picture is refused
// before any memory goes to its pixels.
std::optional<Image> DecodeBytes(std::span<const std::uint8_t> bytes, int maxSide, std::string* why) {
    // The library takes the length as an int, so a longer buffer is refused before the casts below
    // could wrap.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ==
            0 ||
        width <= 0 || height <= 0) {
        return std::nullopt;
    }
    if (width > maxSide || height > maxSide) {
        // Only this refusal sets `why`; the other failures leave the caller's text as it was.
        if (why != nullptr) {
            *why = std::to_string(width) + "x" + std::to_string(height) + " pixels, larger than the " +
                   std::to_string(maxSide) + "x" + std::to_string(maxSide) + " a picture may have";
        }
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` still receives the file's own
    // count, so it must not size the copy.
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (data == nullptr) {
        return std::nullopt;
    }
    Image image(width, height);
    std::copy_n(data, image.Pixels().size(), image.Pixels().begin());
    stbi_image_free(data);
    return image;
}

} // namespace

// Negative sides become 0. The pixel count uses the members, not the arguments, so both sides must
// stay declared before m_pixels.
Image::Image(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * m_height * 4, 0) {}

void Image::FlipRows() {
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    // With 5 rows this swaps 0 with 4 and 1 with 3, and leaves row 2 in place.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(m_pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         m_pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         m_pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
}

std::vector<std::uint8_t> Image::EncodePng(bool withAlpha) const {
    std::vector<std::uint8_t> png;
    if (Empty()) {
        return png;
    }
    if (withAlpha) {
        stbi_write_png_to_func(AppendBytes, &png, m_width, m_height, 4, m_pixels.data(), m_width * 4);
        return png;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(m_width) * m_height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(m_width) * m_height; i < n; ++i) {
        // Drops each fourth byte: pixel 2 is read from bytes 8 to 10 and lands in bytes 6 to 8.
        std::copy_n(&m_pixels[i * 4], 3, &rgb[i * 3]);
    }
    stbi_write_png_to_func(AppendBytes, &png, m_width, m_height, 3, rgb.data(), m_width * 3);
    return png;
}

bool Image::WritePng(const std::filesystem::path& file, bool withAlpha, std::string& error) const {
    // Encoding comes before the file is opened, so an empty picture does not truncate an existing
    // file.
    const std::vector<std::uint8_t> png = EncodePng(withAlpha);
    if (png.empty()) {
        error = "there is no picture to write";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + " cannot be written";
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so the check after it also catches a disk that fills up
    // at the last moment.
    out.close();
    if (!out) {
        error = file.string() + " could not be written in full";
        return false;
    }
    return true;
}

std::optional<Image> Image::Decode(const std::vector<std::uint8_t>& bytes, int maxSide) {
    return DecodeBytes(bytes, maxSide, nullptr);
}

std::optional<Image> Image::Load(const std::filesystem::path& file, std::string& error,
                                 std::uintmax_t maxBytes, int maxSide) {
    const FileText read = ReadFileText(file, maxBytes);
    if (!read.Ok()) {
        error = file.string() + ": " + read.problem;
        return std::nullopt;
    }
    // The default reason, kept unless DecodeBytes replaces it with the one about size.
    std::string why = "not a picture";
    std::optional<Image> image = DecodeBytes(
        {reinterpret_cast<const std::uint8_t*>(read.text.data()), read.text.size()}, maxSide, &why);
    if (!image) {
        error = file.string() + ": " + why;
    }
    return image;
}

} // namespace engine
