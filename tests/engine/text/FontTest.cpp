#include "engine/text/Font.h"
#include "engine/text/GlyphPage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Font;
using engine::GlyphAtlas;

TEST(Font, DecodesUtf8AndReplacesWhatIsMalformed) {
    struct Case {
        std::string text;
        std::u32string codepoints;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"\xC3", U"\uFFFD"},                     // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\x80x", U"\uFFFDx"},
    };
    for (const Case& c : cases) {
        std::u32string decoded;
        for (std::size_t offset = 0; offset < c.text.size();) {
            decoded += engine::NextCodepoint(c.text, offset);
        }
        EXPECT_EQ(decoded, c.codepoints) << c.text;
    }
}

TEST(Font, MeasuresTextByAdvancesAndKerning) {
    const auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    const float size = 48.0f;
    const Font::LineMetrics metrics = font->Metrics(size);
    EXPECT_GT(metrics.ascent, size * 0.7f);
    EXPECT_GT(metrics.descent, 0.0f);
    EXPECT_GT(metrics.LineHeight(), size);
    EXPECT_LT(font->Kerning(U'A', U'V', size), 0.0f);
    EXPECT_NEAR(font->MeasureWidth("AV", size),
                font->Advance(U'A', size) + font->Advance(U'V', size) + font->Kerning(U'A', U'V', size),
                1e-4f);
    EXPECT_NEAR(font->MeasureWidth("AV", 2 * size), 2 * font->MeasureWidth("AV", size), 1e-3f);
    EXPECT_GT(font->MeasureWidth("mmm", size), font->MeasureWidth("iii", size));
    EXPECT_EQ(font->MeasureWidth("", size), 0.0f);
    EXPECT_TRUE(font->HasGlyph(U'\u00E9'));
    ASSERT_NE(Font::Default(true), nullptr);
    EXPECT_GT(Font::Default(true)->MeasureWidth("Topple", size), font->MeasureWidth("Topple", size));
}

TEST(Font, AnAtlasHoldsEveryGlyphWithItsAdvanceAndAWhiteBlock) {
    const auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    const std::optional<GlyphAtlas> atlas = GlyphAtlas::Build(font, 32.0f);
    ASSERT_TRUE(atlas.has_value());
    const GlyphAtlas::Glyph& m = atlas->Find(U'M');
    EXPECT_GT(m.size.x, 10.0f);
    EXPECT_LT(m.offset.y, 0.0f); // above the baseline
    EXPECT_NEAR(m.advance, font->Advance(U'M', 32.0f), 0.01f);
    EXPECT_GT(atlas->Find(U' ').advance, 0.0f);
    EXPECT_EQ(atlas->Find(U' ').size.x, 0.0f);
    // Something stands in for a code point the atlas lacks.
    EXPECT_GT(atlas->Find(U'\u4E2D').size.x, 0.0f);
    // The glyph's pixels are in the picture, and the white block is white.
    const auto texel = [&](glm::vec2 uv) {
        const int x = static_cast<int>(uv.x * atlas->Width());
        const int y = static_cast<int>(uv.y * atlas->Height());
        return atlas->Pixels()[static_cast<std::size_t>(y) * atlas->Width() + x];
    };
    EXPECT_EQ(texel(atlas->WhiteUv()), 255);
    int covered = 0;
    for (int y = static_cast<int>(m.uvMin.y * atlas->Height());
         y < static_cast<int>(m.uvMax.y * atlas->Height()); ++y) {
        for (int x = static_cast<int>(m.uvMin.x * atlas->Width());
             x < static_cast<int>(m.uvMax.x * atlas->Width()); ++x) {
            covered += atlas->Pixels()[static_cast<std::size_t>(y) * atlas->Width() + x] > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 50);
    EXPECT_FALSE(GlyphAtlas::Build(font, 200.0f, GlyphAtlas::DefaultRanges(), 128).has_value());
}

TEST(Font, LoadingRefusesWhatIsNotAFont) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_EQ(error, "/nonexistent/font.ttf: not found");
    EXPECT_EQ(Font::Load(Font::BundledFolder() / "DejaVuSans.ttf", error, 1000), nullptr);
    EXPECT_NE(error.find("larger than"), std::string::npos);
}

// Every size the UI asks for draws: heading sizes whose atlas is too large for a page beside the
// others come from the largest smaller size that fits, and the pages hold every atlas placed.
TEST(GlyphPages, EverySizeFindsAnAtlasAndLargeOnesShareSmallerOnes) {
    engine::GlyphPages pages;
    for (const int size : {40, 76, 112, 120, 128, 400}) {
        SCOPED_TRACE(size);
        const engine::GlyphPages::Placed* placed = pages.Find(true, size);
        ASSERT_NE(placed, nullptr);
        EXPECT_LE(placed->atlas->Size(), std::min(size, engine::GlyphPages::kMaxPixelSize));
        EXPECT_GT(placed->atlas->Size(), std::min(size, engine::GlyphPages::kMaxPixelSize) * 0.6f);
        EXPECT_LE(placed->origin.x + placed->atlas->Width(), placed->page->Side());
        EXPECT_LE(placed->origin.y + placed->atlas->Height(), placed->page->Side());
        EXPECT_EQ(pages.Find(true, size), placed);
    }
    EXPECT_EQ(pages.Find(false, 40)->atlas->Size(), 40.0f);
}

} // namespace
