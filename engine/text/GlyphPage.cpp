/*
 * Keeps the atlas of each requested face and size in shared square pages. Find() returns a
 * remembered entry or lets Build() make one, which places the atlas in the first page with room
 * and adds a page when none has any. A page hands out space by splitting squares into quarters and
 * takes none back. Entries are not removed either, so the pointers handed out hold as long as the
 * GlyphPages object.
 */
#include "engine/text/GlyphPage.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {
constexpr int kWhiteSide = 16;
} // namespace

// The first allocation takes the page's top-left corner. With a side of 2048 it splits seven
// times, leaving three free squares of each side from 1024 down to 16, and WhiteUv() is 8/2048 on
// both axes.
GlyphPage::GlyphPage(int side)
    : m_side(side), m_pixels(static_cast<std::size_t>(side) * side, 0), m_free{{{0, 0}, side}} {
    if (const std::optional<glm::ivec2> white = Allocate(kWhiteSide)) {
        for (int y = white->y; y < white->y + kWhiteSide; ++y) {
            std::fill_n(m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * side + white->x, kWhiteSide,
                        std::uint8_t{255});
        }
        m_whiteUv = (glm::vec2(*white) + kWhiteSide * 0.5f) / static_cast<float>(side);
    }
}

// `side` must be at least 1, or the halving would not end. A side that is no power of two takes
// the whole square around it: 100 uses up 128.
std::optional<glm::ivec2> GlyphPage::Allocate(int side) {
    // The smallest free square that holds it, halved until it fits snugly.
    auto best = m_free.end();
    for (auto it = m_free.begin(); it != m_free.end(); ++it) {
        if (it->side >= side && (best == m_free.end() || it->side < best->side)) {
            best = it;
        }
    }
    if (best == m_free.end()) {
        return std::nullopt;
    }
    Square square = *best;
    m_free.erase(best);
    while (square.side / 2 >= side) {
        const int half = square.side / 2;
        m_free.push_back({square.corner + glm::ivec2(half, 0), half});
        m_free.push_back({square.corner + glm::ivec2(0, half), half});
        m_free.push_back({square.corner + glm::ivec2(half, half), half});
        square.side = half;
    }
    return square.corner;
}

// `pixels` must hold side * side bytes. When no square is free, the page and its stamp stay
// unchanged.
std::optional<glm::ivec2> GlyphPage::Place(const std::vector<std::uint8_t>& pixels, int side) {
    const std::optional<glm::ivec2> corner = Allocate(side);
    if (!corner) {
        return std::nullopt;
    }
    for (int y = 0; y < side; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * side, side,
                    m_pixels.begin() + static_cast<std::ptrdiff_t>(corner->y + y) * m_side + corner->x);
    }
    m_stamp.Touch();
    return corner;
}

const GlyphPage& GlyphPages::FirstPage() {
    if (m_pages.empty()) {
        m_pages.push_back(std::make_unique<GlyphPage>(kPageSide));
    }
    return *m_pages.front();
}

const GlyphPages::Placed* GlyphPages::Find(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    for (const Entry& entry : m_entries) {
        if (entry.bold == bold && entry.pixelSize == pixelSize) {
            return entry.found;
        }
    }
    return Build(bold, pixelSize);
}

const GlyphPages::Placed* GlyphPages::Build(bool bold, int pixelSize) {
    // Added before the outcome is known, so a failure is remembered as null and not tried again.
    // The nested Find() may append entries, which leaves this reference valid in a deque.
    Entry& entry = m_entries.emplace_back(Entry{bold, pixelSize, nullptr, {}, nullptr});
    std::shared_ptr<const Font> font = Font::Default(bold);
    if (!font) {
        return nullptr;
    }
    // Half a page at most: a fresh page keeps one corner for its white block.
    std::optional<GlyphAtlas> atlas =
        GlyphAtlas::Build(font, static_cast<float>(pixelSize), GlyphAtlas::DefaultRanges(), kPageSide / 2);
    if (!atlas || atlas->Width() != atlas->Height()) {
        if (pixelSize > kMinFallbackSize) {
            // Steps down by an eighth, 128 to 112 to 98, each size getting its own entry, and
            // stops at kMinFallbackSize or below.
            entry.found = Find(bold, pixelSize - std::max(1, pixelSize / 8));
        }
        if (entry.found == nullptr) {
            Log::Error("[GlyphPages] - the glyphs of " + std::to_string(pixelSize) + " px do not fit a page");
        }
        return entry.found;
    }
    FirstPage();
    std::optional<glm::ivec2> corner;
    GlyphPage* page = nullptr;
    for (auto it = m_pages.begin(); it != m_pages.end() && !corner; ++it) {
        page = it->get();
        corner = page->Place(atlas->Pixels(), atlas->Width());
    }
    // A fresh page has three free squares of half its side, the most an atlas can take, so this
    // placement succeeds and `corner` is set.
    if (!corner) {
        page = m_pages.emplace_back(std::make_unique<GlyphPage>(kPageSide)).get();
        corner = page->Place(atlas->Pixels(), atlas->Width());
    }
    entry.atlas = std::make_unique<GlyphAtlas>(std::move(*atlas));
    entry.placed = {entry.atlas.get(), page, glm::vec2(*corner)};
    entry.found = &entry.placed;
    return entry.found;
}

} // namespace engine
