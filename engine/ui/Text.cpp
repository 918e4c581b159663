/*
 * Turns a label's string into positioned glyphs inside its rectangle, and caches the result until
 * the text, the style or the rectangle's size changes. The setters that affect glyph placement
 * mark the cache stale, and nothing is computed until a reader asks for glyphs, line count or text
 * size. Each of those readers goes through the same layout pass, which breaks the string into
 * lines, places each line horizontally, then shifts the whole block vertically. Alignment names
 * are also registered here for reflection.
 */
#include "engine/ui/Text.h"

#include "engine/text/Font.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(Text, "Text");
static const bool g_textAnchors = RegisterEnum<TextAnchor>({
    {"UpperLeft", TextAnchor::UpperLeft},
    {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter},
    {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},
    {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
});

void Text::Reflect(TypeBuilder<Text>& type) {
    // Color and RaycastTarget are private to the base class, so it adds them itself.
    ReflectGraphic(type);
    type.Field("Text", &Text::m_text)
        .Field("FontSize", &Text::m_fontSize)
        .Field("Bold", &Text::m_bold)
        .Field("Alignment", &Text::m_alignment)
        .Field("Wrap", &Text::m_wrap)
        .Field("LineSpacing", &Text::m_lineSpacing)
        .Field("OutlineColor", &Text::m_outlineColor)
        .Field("OutlineWidth", &Text::m_outlineWidth);
}

// For properties that move glyphs. The layout waits for the next reader, so several setters in a
// row cost one pass.
void Text::Changed() {
    m_stale = true;
    NoteChange();
}

void Text::SetText(std::string text) {
    if (text != m_text) {
        m_text = std::move(text);
        Changed();
    }
}

void Text::SetFontSize(float size) {
    if (size != m_fontSize) {
        m_fontSize = size;
        Changed();
    }
}

void Text::SetBold(bool bold) {
    if (bold != m_bold) {
        m_bold = bold;
        Changed();
    }
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment != m_alignment) {
        m_alignment = alignment;
        Changed();
    }
}

void Text::SetWrap(bool wrap) {
    if (wrap != m_wrap) {
        m_wrap = wrap;
        Changed();
    }
}

void Text::SetLineSpacing(float spacing) {
    if (spacing != m_lineSpacing) {
        m_lineSpacing = spacing;
        Changed();
    }
}

// The outline plays no part in glyph placement, so the cached layout stays valid and only the
// change is noted.
void Text::SetOutlineColor(const Color& color) {
    if (color != m_outlineColor) {
        m_outlineColor = color;
        NoteChange();
    }
}

void Text::SetOutlineWidth(float width) {
    if (width != m_outlineWidth) {
        m_outlineWidth = width;
        NoteChange();
    }
}

// The shared pointer keeps the returned font alive until a later call switches face. A failed load
// is tried again on the next call.
const Font* Text::GetFont() const {
    if (!m_font || m_fontBold != m_bold) {
        m_font = Font::Default(m_bold);
        m_fontBold = m_bold;
    }
    return m_font.get();
}

const std::vector<Text::Glyph>& Text::Glyphs() const {
    Layout();
    return m_glyphs;
}

int Text::LineCount() const {
    Layout();
    return m_lineCount;
}

glm::vec2 Text::TextSize() const {
    Layout();
    return m_textSize;
}

void Text::Layout() const {
    const RectTransform* rect = Rect();
    const glm::vec2 size = rect != nullptr ? rect->Size() : glm::vec2(0.0f);
    // The size is compared here because a resize of the rectangle does not mark the label stale.
    if (!m_stale && size == m_laidOutSize) {
        return;
    }
    // Set before the early return below, so an empty result is cached as well.
    m_stale = false;
    m_laidOutSize = size;
    m_glyphs.clear();
    m_lineCount = 0;
    m_textSize = glm::vec2(0.0f);
    const Font* font = GetFont();
    // A negative or non-finite size becomes 0, which lays out no glyphs.
    const float fontSize = std::isfinite(m_fontSize) ? std::max(m_fontSize, 0.0f) : 0.0f;
    if (font == nullptr || m_text.empty() || fontSize == 0.0f) {
        return;
    }
    const Font::LineMetrics metrics = font->Metrics(fontSize);
    const float lineHeight = metrics.LineHeight() * (std::isfinite(m_lineSpacing) ? m_lineSpacing : 1.0f);
    const glm::vec2 rectMin = rect != nullptr ? rect->RectMin() : glm::vec2(0.0f);
    // Relies on the enumerators running row by row, three to a row: MiddleRight is 5, giving
    // column 2 and row 1.
    const int column = static_cast<int>(m_alignment) % 3;
    const int row = static_cast<int>(m_alignment) / 3;
    // Without a positive width every letter would wrap onto its own line.
    const bool wrap = m_wrap && size.x > 0.0f;
    const std::string_view text = m_text;

    // Pens are first laid out with x from each line's start and y from the first baseline, then
    // moved once each line's width, and at the end the block's height, is known.
    std::size_t offset = 0;
    while (true) {
        const std::size_t lineStart = offset;
        // Find where the line ends: a newline, the end, or a wrap.
        std::size_t lineEnd = text.size();
        std::size_t next = text.size();
        float x = 0.0f;
        char32_t previous = 0;
        std::size_t breakEnd = std::string_view::npos;
        std::size_t breakNext = 0;
        for (std::size_t at = offset; at < text.size();) {
            const std::size_t here = at;
            const char32_t codepoint = NextCodepoint(text, at);
            if (codepoint == U'\n') {
                lineEnd = here;
                next = at;
                break;
            }
            // Kerning needs a previous character on the same line; 0 marks the line's start.
            float step = font->Advance(codepoint, fontSize);
            if (previous != 0) {
                step += font->Kerning(previous, codepoint, fontSize);
            }
            // A space never triggers a wrap itself, it only records where one may happen. With a
            // width of 50, advances of 10 and no kerning, "abc def" overflows at "e" (60), so the
            // line ends after "abc" and the next starts at "d". With no space to go back to, the
            // break falls before the overflowing letter. Requiring a character already on the line
            // guarantees progress even when one letter is wider than the rectangle.
            if (codepoint == U' ') {
                breakEnd = here;
                breakNext = at;
            } else if (wrap && x + step > size.x && here > lineStart) {
                if (breakEnd != std::string_view::npos) {
                    lineEnd = breakEnd;
                    next = breakNext;
                } else {
                    lineEnd = here;
                    next = here;
                }
                break;
            }
            x += step;
            previous = codepoint;
        }

        // Lay the line out, measured the way the font measures a string.
        const std::size_t firstGlyph = m_glyphs.size();
        const float baseline = -static_cast<float>(m_lineCount) * lineHeight;
        float pen = 0.0f;
        previous = 0;
        for (std::size_t at = lineStart; at < lineEnd;) {
            const char32_t codepoint = NextCodepoint(text, at);
            if (previous != 0) {
                pen += font->Kerning(previous, codepoint, fontSize);
            }
            if (codepoint != U' ') {
                m_glyphs.push_back({codepoint, {pen, baseline}});
            }
            pen += font->Advance(codepoint, fontSize);
            previous = codepoint;
        }
        // The pen now holds the line's full width, including any spaces left at its end, so those
        // count in centring and right alignment.
        const float shift = column == 0   ? rectMin.x
                            : column == 1 ? rectMin.x + (size.x - pen) * 0.5f
                                          : rectMin.x + size.x - pen;
        for (std::size_t i = firstGlyph; i < m_glyphs.size(); ++i) {
            m_glyphs[i].pen.x += shift;
        }
        m_textSize.x = std::max(m_textSize.x, pen);
        ++m_lineCount;
        // A newline as the last character still opens one more, empty line: "a\n" counts two
        // lines.
        if (next >= text.size() && !(next == text.size() && lineEnd < text.size() && text[lineEnd] == '\n')) {
            break;
        }
        offset = next;
    }

    // Line height applies only between baselines: ascent 30, descent 10 and line height 45 give
    // 130 for three lines.
    const float blockHeight =
        metrics.ascent + metrics.descent + static_cast<float>(m_lineCount - 1) * lineHeight;
    m_textSize.y = blockHeight;
    // For a middle row in a rectangle from -50 to 50, a block 40 high gets its top at 20 and its
    // bottom at -20.
    const float top = row == 0   ? rectMin.y + size.y
                      : row == 1 ? rectMin.y + (size.y + blockHeight) * 0.5f
                                 : rectMin.y + blockHeight;
    const float firstBaseline = top - metrics.ascent;
    for (Glyph& glyph : m_glyphs) {
        glyph.pen.y += firstBaseline;
    }
}

} // namespace engine::ui
