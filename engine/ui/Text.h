// A text label: a string laid out in its rectangle with the bundled font's own metrics, so the
// layout is the same with or without a screen.
#pragma once

#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Font;
}

namespace engine::ui {

enum class TextAnchor : std::int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Sizes are em sizes in the canvas's units. Lines break at "\n" and, when wrapping, before a word
// that would cross the rectangle's right edge (a word wider than the rectangle breaks between
// letters); the space at a wrap is dropped. Text that does not fit runs over the rectangle's
// edges. The block of lines is placed by the alignment, its height running from the first line's
// ascent to the last line's descent.
class Text final : public Graphic {
public:
    // A glyph's pen: where its baseline starts, in the rectangle's local units from its pivot, y up.
    struct Glyph {
        char32_t codepoint = 0;
        glm::vec2 pen{0.0f};
    };

    Text() : Graphic(Type::Text) {}

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    bool Bold() const { return m_bold; }
    void SetBold(bool bold);
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment);
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool wrap);
    // Baseline to baseline, as a multiple of the font's line height.
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    // Drawn round every glyph; none while its alpha is 0 or the width is 0.
    const Color& OutlineColor() const { return m_outlineColor; }
    void SetOutlineColor(const Color& color);
    float OutlineWidth() const { return m_outlineWidth; }
    void SetOutlineWidth(float width);

    // The font of the face in use; null when the bundled fonts are missing.
    const Font* GetFont() const;
    // The laid-out glyphs (spaces have none), brought up to date with the text and the
    // rectangle's size first; the list keeps its storage from one layout to the next.
    const std::vector<Glyph>& Glyphs() const;
    int LineCount() const;
    // The width of the widest line and the height of the block, as laid out.
    glm::vec2 TextSize() const;

    static void Reflect(TypeBuilder<Text>& type);

private:
    void Changed();
    void Layout() const;

    std::string m_text;
    float m_fontSize = 48.0f;
    bool m_bold = false;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    Color m_outlineColor = Color::Clear();
    float m_outlineWidth = 0.0f;

    mutable std::shared_ptr<const Font> m_font;
    mutable bool m_fontBold = false;
    mutable std::vector<Glyph> m_glyphs;
    mutable glm::vec2 m_laidOutSize{-1.0f};
    mutable glm::vec2 m_textSize{0.0f};
    mutable int m_lineCount = 0;
    mutable bool m_stale = true;
};

} // namespace engine::ui
