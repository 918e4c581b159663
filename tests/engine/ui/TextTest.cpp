/*
 * Checks where a text component puts its glyphs, using widths and metrics read straight from the
 * font as the yardstick. The fixture builds a world with one object that carries a rectangle and a
 * text, and each test changes settings on those two and then reads Glyphs, TextSize or LineCount.
 * Nothing asks for a layout in between, so the getters have to reflect the latest settings by
 * themselves. Positions are relative to the pivot with y pointing up, so a later line has a
 * smaller pen y.
 */
#include "engine/ui/Text.h"

#include "engine/core/World.h"
#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        rect.SetSizeDelta({800, 400});
        // A quarter of the size lies left of and below the origin: 0.25 * 800 = 200 and 0.25 * 400
        // = 100. With the pivot off centre, all four edges differ in distance from it, so a mix-up
        // of edges shows in the numbers.
        rect.SetPivot({0.25f, 0.25f}); // the rectangle runs from (-200, -100) to (600, 300)
        text.SetFontSize(48);
        text.SetWrap(false);
        // The tests dereference this pointer, and a fatal failure in SetUp keeps the test body
        // from running.
        ASSERT_NE(text.GetFont(), nullptr) << "the bundled font";
    }

    // The pens the font itself gives a line starting at x = 0.
    std::vector<float> FontPens(const std::string& line, float size, bool bold = false) const {
        // Kerning depends on the pair, so it is added before the pen is stored, and the advance
        // after it. A space stores no pen but still moves it and takes part in kerning. Each char
        // is cast to one code point, so lines passed here must be plain ASCII.
        const auto font = engine::Font::Default(bold);
        std::vector<float> pens;
        float pen = 0.0f;
        char32_t previous = 0;
        for (char c : line) {
            if (previous != 0) {
                pen += font->Kerning(previous, static_cast<char32_t>(c), size);
            }
            if (c != ' ') {
                pens.push_back(pen);
            }
            pen += font->Advance(static_cast<char32_t>(c), size);
            previous = static_cast<char32_t>(c);
        }
        return pens;
    }

    // Members are initialised in this order: the object comes from the world, and the other two
    // references come from the object. The cast holds because the object is created with a
    // RectTransform as its transform.
    engine::World world;
    engine::GameObject& object = world.CreateGameObject<RectTransform>("label");
    RectTransform& rect = static_cast<RectTransform&>(object.GetTransform());
    Text& text = object.AddComponent<Text>();
};

TEST_F(TextLayout, PensFollowTheFontsAdvancesAndKerning) {
    // 17 characters, two of them spaces, should give 15 glyphs.
    const std::string line = "Topple AVAWAY 123";
    text.SetText(line);
    text.SetBold(true);
    const auto pens = FontPens(line, 48, true);
    const auto& glyphs = text.Glyphs();
    ASSERT_EQ(glyphs.size(), pens.size()) << "spaces have no glyph";
    const auto metrics = text.GetFont()->Metrics(48);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // No alignment was set, so this also pins the default: the line starts at the left edge,
        // -200, with its ascent hanging from the top edge, 300.
        EXPECT_FLOAT_EQ(glyphs[i].pen.x, -200 + pens[i]) << i;
        EXPECT_FLOAT_EQ(glyphs[i].pen.y, 300 - metrics.ascent) << i;
    }
    EXPECT_EQ(glyphs.front().codepoint, U'T');
    EXPECT_FLOAT_EQ(text.TextSize().x, text.GetFont()->MeasureWidth(line, 48));
    EXPECT_FLOAT_EQ(text.TextSize().y, metrics.ascent + metrics.descent);
    EXPECT_NE(text.GetFont(), engine::Font::Default(false).get()) << "the bold face";
}

TEST_F(TextLayout, AlignmentPlacesTheBlockInTheRectangle) {
    text.SetText("One\nTwo lines");
    const auto font = engine::Font::Default(false);
    const auto metrics = font->Metrics(48);
    // Only the first line's width counts, because each line is aligned by itself. Aligning the
    // block by its widest line would move "One" in the centred and right-hand cases.
    const float width = font->MeasureWidth("One", 48);
    // The first line takes ascent + descent and the second adds one line height. A block centred
    // between 300 and -100 therefore has its top at 100 + block / 2, and the first baseline lies
    // one ascent below that.
    const float block = metrics.ascent + metrics.descent + metrics.LineHeight();
    const float left = -200;
    const float right = 600;
    const float top = 300;
    const float bottom = -100;
    struct Case {
        TextAnchor anchor;
        float x, baseline;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, left, top - metrics.ascent},
        {TextAnchor::UpperCenter, (left + right - width) / 2, top - metrics.ascent},
        {TextAnchor::UpperRight, right - width, top - metrics.ascent},
        {TextAnchor::MiddleLeft, left, (top + bottom + block) / 2 - metrics.ascent},
        {TextAnchor::MiddleCenter, (left + right - width) / 2, (top + bottom + block) / 2 - metrics.ascent},
        {TextAnchor::MiddleRight, right - width, (top + bottom + block) / 2 - metrics.ascent},
        {TextAnchor::LowerLeft, left, bottom + block - metrics.ascent},
        {TextAnchor::LowerCenter, (left + right - width) / 2, bottom + block - metrics.ascent},
        {TextAnchor::LowerRight, right - width, bottom + block - metrics.ascent},
    };
    for (const Case& c : cases) {
        text.SetAlignment(c.anchor);
        ASSERT_EQ(text.LineCount(), 2);
        const auto& first = text.Glyphs().front();
        EXPECT_NEAR(first.pen.x, c.x, 1e-3f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(first.pen.y, c.baseline, 1e-3f) << static_cast<int>(c.anchor);
        // Glyphs 0 to 2 spell "One" and the line break has no glyph, so index 3 is the T of the
        // second line.
        EXPECT_NEAR(text.Glyphs()[3].pen.y, c.baseline - metrics.LineHeight(), 1e-3f) << "second line";
    }
}

TEST_F(TextLayout, WrapsAtSpacesAndBetweenLettersOfAWordTooLong) {
    const auto font = engine::Font::Default(false);
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const float word = std::max(font->MeasureWidth("Hello", 48), font->MeasureWidth("world", 48));
    // In order: a line that fits, a break at the space, a break at the last space that fits, a
    // break inside a word one unit too wide, and explicit line breaks. In the last case three
    // breaks make four lines, since the one at the end opens a line too.
    const Case cases[] = {
        {"Hello world", 2000, {"Hello world"}},
        {"Hello world", word + 5, {"Hello", "world"}},
        {"Hello big world", font->MeasureWidth("Hello big", 48) + 1, {"Hello big", "world"}},
        {"Hello", font->MeasureWidth("Hello", 48) - 1, {"Hell", "o"}},
        {"Hi\n\nthere\n", 2000, {"Hi", "", "there", ""}},
    };
    text.SetWrap(true);
    for (const Case& c : cases) {
        rect.SetSizeDelta({c.width, 400});
        text.SetText(c.text);
        ASSERT_EQ(text.LineCount(), static_cast<int>(c.lines.size())) << c.text << " in " << c.width;
        // Rebuild the lines from the glyphs' baselines and check each against the font.
        std::vector<std::string> lines(c.lines.size());
        // Only the width changes between cases; the height stays 400, so the top edge remains at
        // 300.
        const float firstBaseline = 300 - font->Metrics(48).ascent;
        for (const auto& glyph : text.Glyphs()) {
            // The drop from the first baseline, counted in line heights, is the line's index.
            // Rounding is needed because float error could leave a quotient such as 0.9999, which
            // a plain cast would turn into 0.
            const int line =
                static_cast<int>(std::lround((firstBaseline - glyph.pen.y) / font->Metrics(48).LineHeight()));
            lines[static_cast<std::size_t>(line)] += static_cast<char>(glyph.codepoint);
        }
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            std::string expected = c.lines[i];
            // Spaces have no glyphs, so the rebuilt lines lack them as well.
            std::erase(expected, ' ');
            EXPECT_EQ(lines[i], expected) << c.text << " line " << i;
            EXPECT_LE(font->MeasureWidth(c.lines[i], 48), std::max(c.width, word)) << c.text << " line " << i;
        }
    }
}

TEST_F(TextLayout, LaysOutAgainWhenTheRectangleOrTheTextChanges) {
    text.SetText("Wide");
    text.SetAlignment(TextAnchor::UpperRight);
    // Kept as a plain number, so it still holds the old position after the layout changes.
    const float before = text.Glyphs().front().pen.x;
    rect.SetSizeDelta({1000, 400});
    // Three quarters of the width lie right of the pivot, so the right edge goes from 0.75 * 800 =
    // 600 to 0.75 * 1000 = 750.
    EXPECT_NEAR(text.Glyphs().front().pen.x, before + 200 * 0.75f, 1e-3f)
        << "the right edge moved out by 150";
    text.SetFontSize(96);
    EXPECT_NEAR(text.TextSize().x, text.GetFont()->MeasureWidth("Wide", 96), 1e-3f);
    text.SetText("");
    EXPECT_TRUE(text.Glyphs().empty());
    EXPECT_EQ(text.LineCount(), 0);
}

} // namespace
