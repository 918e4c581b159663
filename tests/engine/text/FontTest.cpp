/*
 * Tests text from the bytes up: UTF-8 decoding, measuring, glyph atlases, the refusal of damaged
 * fonts and the pages that hold several atlases. Damage is done to a copy of a bundled font's
 * bytes, which then goes to Font::FromBytes; where it has to get past the checksums, the table's
 * checksum is mended after the change. A refused font comes back as null, with the reason in the
 * error text.
 */
#include "engine/text/Font.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/text/FontTables.h"
#include "engine/text/GlyphPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

using engine::Font;
using engine::GlyphAtlas;

TEST(Font, DecodesUtf8AndReplacesWhatIsMalformed) {
    struct Case {
        std::string text;
        std::u32string codepoints;
    };
    // The valid rows cover one to four bytes; E2 82 AC, for instance, gives 0x2000 + 0x80 + 0x2C =
    // U+20AC. Where a sequence is overlong or a surrogate, each of its bytes is replaced
    // separately: C0 AF, a slash in two bytes, gives two replacements, and ED A0 80, which would
    // be U+D800, gives three.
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
        // NextCodepoint moves the offset on itself, so the loop has no step of its own. It must
        // advance on malformed bytes too, or the loop would not end.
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
    // The pair has to have real kerning, or the sum below would hold even if measuring ignored it.
    EXPECT_LT(font->Kerning(U'A', U'V', size), 0.0f);
    EXPECT_NEAR(font->MeasureWidth("AV", size),
                font->Advance(U'A', size) + font->Advance(U'V', size) + font->Kerning(U'A', U'V', size),
                1e-4f);
    // Widths grow in proportion to the size; advances rounded to whole pixels could break this.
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
    // A space moves the pen on but has no picture.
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
    // Counts the pixels of the M that are more than half covered. A rectangle pointing at an empty
    // part of the atlas would give 0.
    int covered = 0;
    for (int y = static_cast<int>(m.uvMin.y * atlas->Height());
         y < static_cast<int>(m.uvMax.y * atlas->Height()); ++y) {
        for (int x = static_cast<int>(m.uvMin.x * atlas->Width());
             x < static_cast<int>(m.uvMax.x * atlas->Width()); ++x) {
            covered += atlas->Pixels()[static_cast<std::size_t>(y) * atlas->Width() + x] > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 50);
    // Glyphs of 200 pixels have no room within 128, and the build gives no atlas at all instead of
    // one with glyphs left out.
    EXPECT_FALSE(GlyphAtlas::Build(font, 200.0f, GlyphAtlas::DefaultRanges(), 128).has_value());
}

TEST(Font, LoadingRefusesWhatIsNotAFont) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_EQ(error, "/nonexistent/font.ttf: not found");
    // A font that exists is refused for its size alone, as the limit passed here is 1000.
    EXPECT_EQ(Font::Load(Font::BundledFolder() / "DejaVuSans.ttf", error, 1000), nullptr);
    EXPECT_NE(error.find("larger than"), std::string::npos);
}

// Returns a new copy of the bytes on each call, free for the caller to damage. It uses EXPECT
// because a failed ASSERT returns without a value, which a function with a result does not allow.
std::vector<std::uint8_t> BundledBold() {
    const engine::FileText read =
        engine::ReadFileText(Font::BundledFolder() / "DejaVuSans-Bold.ttf", 16u << 20);
    EXPECT_TRUE(read.Ok()) << read.problem;
    return {read.text.begin(), read.text.end()};
}

// The directory record of a table; with `mend`, its checksum is set to match the table's bytes.
engine::FontTable TableOf(std::vector<std::uint8_t>& font, const std::string& tag, bool mend = false) {
    std::string error;
    const auto tables = engine::ReadFontTables(font, error);
    EXPECT_TRUE(tables) << error;
    // If the tables could not be read, the loop runs over an empty list and the call ends in the
    // failure below.
    for (const engine::FontTable& table : tables.value_or(std::vector<engine::FontTable>{})) {
        if (table.tag == tag) {
            if (mend) {
                // The sum is taken over the bytes as they are now, so mending has to come after
                // the last change to the table.
                const std::uint32_t sum = engine::FontTableChecksum(font, table);
                // The checksum is stored with its highest byte first: i = 0 writes bits 31 to 24
                // and i = 3 the lowest eight.
                for (std::size_t i = 0; i < 4; ++i) {
                    font[table.record + engine::kFontRecordChecksumOffset + i] =
                        static_cast<std::uint8_t>(sum >> (24 - 8 * i));
                }
            }
            return table;
        }
    }
    ADD_FAILURE() << "no table " << tag;
    return {};
}

// Damaged fonts are refused with the reason, before anything reads past their bytes: the
// checksums catch damage inside a table, FreeType and the checks after it what a checksum cannot.
// (A font whose tables read but hold wrong values, say no advances, draws wrongly, never out of
// bounds.)
TEST(Font, DamagedFontsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* reason;
    };
    // The reason shows which check refused the font. The last three rows mend the checksum of the
    // table they changed; otherwise they would stop at the checksum and never reach the later
    // checks they are meant for.
    const Case cases[] = {
        {"cut to 1 KB", [](auto& font) { font.resize(1024); }, "runs past the end of the file"},
        {"cut inside its directory", [](auto& font) { font.resize(100); },
         "damaged: its table directory runs past"},
        {"empty", [](auto& font) { font.clear(); }, "too short for a font"},
        {"2,000 flipped bytes",
         [](auto& font) {
             // The fixed seed repeats the same flips on each run. They start at byte 1024, behind
             // the table directory, so the directory still reads and the damage is left for the
             // checksums to find. A byte hit twice returns to its old value, so slightly fewer
             // than 2,000 may end up changed.
             std::mt19937 random(21);
             std::uniform_int_distribution<std::size_t> at(1024, font.size() - 1);
             for (int i = 0; i < 2000; ++i) {
                 font[at(random)] ^= 0xFF;
             }
         },
         "damaged: the checksum of its table"},
        {"one flipped bit in the outlines",
         [](auto& font) { font[TableOf(font, "glyf").offset + 5000] ^= 0x01; },
         "damaged: the checksum of its table 'glyf' does not match"},
        {"a PostScript font", [](auto& font) { std::copy_n("OTTO", 4, font.begin()); },
         "not a TrueType font"},
        {"no character map",
         [](auto& font) {
             // Only the last letter of the tag in the directory changes. The table's own bytes and
             // its checksum still agree, but nothing is found under the name cmap.
             std::copy_n("cmaq", 4, font.begin() + static_cast<std::ptrdiff_t>(TableOf(font, "cmap").record));
         },
         "damaged: it has no 'cmap' table"},
        {"a header FreeType refuses, checksums mended",
         [](auto& font) {
             // Units per em, zero.
             const engine::FontTable head = TableOf(font, "head");
             font[head.offset + 18] = 0;
             font[head.offset + 19] = 0;
             TableOf(font, "head", true);
         },
         "not a TrueType font FreeType can read"},
        {"no glyphs, checksums mended",
         [](auto& font) {
             const engine::FontTable maxp = TableOf(font, "maxp");
             // Bytes 4 and 5 of this table hold the number of glyphs. With zero the characters
             // have nothing to map to, which is found only after FreeType has opened the font.
             font[maxp.offset + 4] = 0;
             font[maxp.offset + 5] = 0;
             TableOf(font, "maxp", true);
         },
         "damaged: it has a glyph for none of the characters"},
        {"outlines that do not read, checksums mended",
         [](auto& font) {
             const engine::FontTable glyf = TableOf(font, "glyf");
             // The table keeps its place and length, so the directory and the mended checksum
             // hold, and the damage shows only when an outline is read.
             std::fill_n(font.begin() + glyf.offset, glyf.length, std::uint8_t{0xFF});
             TableOf(font, "glyf", true);
         },
         "damaged: the glyph of U+0021 does not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> font = BundledBold();
        c.damage(font);
        std::string error;
        EXPECT_EQ(Font::FromBytes(std::move(font), "bold.ttf", error), nullptr);
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the name passed in.
        EXPECT_EQ(error.rfind("bold.ttf: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// A sound font reads whatever its origin: the bundled one, changed where nothing drawn depends
// on it and its checksum mended, measures and draws as the bundled one does.
TEST(Font, ASoundFontOfAnyOriginIsRead) {
    std::vector<std::uint8_t> font = BundledBold();
    font[TableOf(font, "OS/2").offset + 8] ^= 0x01; // the embedding permissions
    // Without the mended checksum even this harmless change would be refused.
    TableOf(font, "OS/2", true);
    std::string error;
    const auto read = Font::FromBytes(std::move(font), "bold.ttf", error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_NEAR(read->MeasureWidth("Topple", 32.0f), Font::Default(true)->MeasureWidth("Topple", 32.0f),
                1e-4f);
    // Building the atlas must not log anything, not even a warning.
    engine::LogCapture log;
    EXPECT_TRUE(GlyphAtlas::Build(read, 24.0f).has_value());
    EXPECT_TRUE(log.Lines().empty());
}

// Every size the UI asks for draws: heading sizes whose atlas is too large for a page beside the
// others come from the largest smaller size that fits, and the pages hold every atlas placed.
TEST(GlyphPages, EverySizeFindsAnAtlasAndLargeOnesShareSmallerOnes) {
    // One set of pages serves all the sizes, so later atlases must find room beside those already
    // placed.
    engine::GlyphPages pages;
    for (const int size : {40, 76, 112, 120, 128, 400}) {
        SCOPED_TRACE(size);
        const engine::GlyphPages::Placed* placed = pages.Find(true, size);
        ASSERT_NE(placed, nullptr);
        // Sizes above kMaxPixelSize are held to that cap. A smaller atlas may serve, but only
        // above 60 % of the capped size.
        EXPECT_LE(placed->atlas->Size(), std::min(size, engine::GlyphPages::kMaxPixelSize));
        EXPECT_GT(placed->atlas->Size(), std::min(size, engine::GlyphPages::kMaxPixelSize) * 0.6f);
        EXPECT_LE(placed->origin.x + placed->atlas->Width(), placed->page->Side());
        EXPECT_LE(placed->origin.y + placed->atlas->Height(), placed->page->Side());
        // Asking again returns the same record, so an atlas is not built or placed a second time.
        EXPECT_EQ(pages.Find(true, size), placed);
    }
    // With the pages already holding the atlases above, this one still gets exactly the size asked
    // for.
    EXPECT_EQ(pages.Find(false, 40)->atlas->Size(), 40.0f);
}

} // namespace
