// Glyph atlases of every face and pixel size the UI uses, packed together into a few large
// coverage pictures, so that text of any size draws from the same texture as its neighbours.
#pragma once

#include "engine/core/ResourceStamp.h"
#include "engine/text/Font.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// One square coverage picture holding whole glyph atlases, placed in power-of-two squares. A
// white block at its corner draws solid shapes.
class GlyphPage {
public:
    explicit GlyphPage(int side);

    int Side() const { return m_side; }
    // One byte of coverage per pixel, rows from the top.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    // Bumped by every change of the pixels.
    std::uint64_t Version() const { return m_stamp.Version(); }
    // What copies of the pixels are kept by.
    const ResourceStamp& Stamp() const { return m_stamp; }
    // A texel inside the white block, as a fraction of the page.
    glm::vec2 WhiteUv() const { return m_whiteUv; }

    // Copies a picture of `side` pixels square (rows from the top) into a free square; its
    // top-left corner, or nothing when no square of that size is free.
    std::optional<glm::ivec2> Place(const std::vector<std::uint8_t>& pixels, int side);

private:
    struct Square {
        glm::ivec2 corner;
        int side;
    };
    std::optional<glm::ivec2> Allocate(int side);

    int m_side = 0;
    std::vector<std::uint8_t> m_pixels;
    std::vector<Square> m_free;
    ResourceStamp m_stamp;
    glm::vec2 m_whiteUv{0.0f};
};

// The glyph atlases of the bundled faces, built on first use of a pixel size.
class GlyphPages {
public:
    static constexpr int kPageSide = 2048;
    // Text larger than this is drawn from the atlas of this size, scaled.
    static constexpr int kMaxPixelSize = 128;
    // Sizes below this always fit; a failure there is a broken font, not a large size.
    static constexpr int kMinFallbackSize = 24;

    struct Placed {
        const GlyphAtlas* atlas = nullptr;
        const GlyphPage* page = nullptr;
        // The atlas's top-left corner in the page, in pixels.
        glm::vec2 origin{0.0f};

        // A glyph's corner (atlas fractions) as a fraction of the page.
        glm::vec2 PageUv(glm::vec2 uv) const {
            return (origin + uv * static_cast<float>(atlas->Width())) / static_cast<float>(page->Side());
        }
    };

    // The atlas of a face at a size in whole pixels (clamped to 1 .. kMaxPixelSize); null when
    // the face is missing. A size whose atlas would not fit beside others in a page is drawn
    // from the largest smaller size that does, so its atlas's Size() may be below the one asked for.
    const Placed* Find(bool bold, int pixelSize);
    // The first page, made on first use: solid shapes draw from its white block.
    const GlyphPage& FirstPage();
    const std::vector<std::unique_ptr<GlyphPage>>& Pages() const { return m_pages; }

private:
    struct Entry {
        bool bold = false;
        int pixelSize = 0;
        std::unique_ptr<GlyphAtlas> atlas;
        Placed placed;
        // Where this size draws from: its own atlas, a smaller size's, or nothing.
        const Placed* found = nullptr;
    };
    const Placed* Build(bool bold, int pixelSize);

    std::vector<std::unique_ptr<GlyphPage>> m_pages;
    // A deque, so that the places handed out stay where they are.
    std::deque<Entry> m_entries;
};

} // namespace engine
