// A TrueType font read into memory and checked before use: metrics, advances and kerning for laying
// text out, and glyph atlases (one picture with every glyph of a size) for drawing it, read and
// drawn by FreeType. Needs no window or GL.
#pragma once

#include "engine/core/ResourceStamp.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// The next code point of UTF-8 text from `offset`, which it moves past it; a malformed sequence
// gives U+FFFD and skips one byte.
char32_t NextCodepoint(std::string_view text, std::size_t& offset);

// Sizes are em sizes in pixels: "48 px" text has an em square 48 pixels tall.
class Font {
public:
    struct LineMetrics {
        float ascent = 0.0f;  // above the baseline, positive
        float descent = 0.0f; // below the baseline, positive
        float lineGap = 0.0f;
        // Baseline to baseline.
        float LineHeight() const { return ascent + descent + lineGap; }
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // A glyph drawn at one size: coverage bytes, rows from the top.
    struct Bitmap {
        // The box's top-left corner from the pen on the baseline, in pixels, y down.
        glm::ivec2 offset{0};
        glm::ivec2 size{0};
        std::vector<std::uint8_t> pixels;
    };

    // A font file no larger than `maxBytes`; null with the reason in `error`.
    static std::shared_ptr<const Font> Load(const std::filesystem::path& file, std::string& error,
                                            std::uintmax_t maxBytes = 16u << 20);
    // A font from its bytes, `name` standing for it in messages. Refused unless the table
    // directory lies inside the data, every table's checksum matches, the TrueType tables read
    // and the glyph of every code point of GlyphAtlas::DefaultRanges() the font maps loads.
    static std::shared_ptr<const Font> FromBytes(std::vector<std::uint8_t> data, const std::string& name,
                                                 std::string& error);
    // The fonts the build ships (DejaVu Sans and its bold face), loaded once; null with an error
    // line when the file is missing or refused. A bold face that cannot be read gives the regular
    // one, said in the same line.
    static std::shared_ptr<const Font> Default(bool bold = false);
    // Where the fonts the program ships are read from (engine/core/BundledFiles.h).
    static std::filesystem::path BundledFolder();

    LineMetrics Metrics(float size) const;
    bool HasGlyph(char32_t codepoint) const;
    float Advance(char32_t codepoint, float size) const;
    // The adjustment between two neighbours (negative draws them closer).
    float Kerning(char32_t left, char32_t right, float size) const;
    // The width of one line of UTF-8 text, advances and kerning included.
    float MeasureWidth(std::string_view text, float size) const;
    // The glyph of a code point drawn unhinted at `size` (at most 1024 px); nothing when the font
    // lacks it or it cannot be drawn, a box of more than eight em squares counting as damage.
    std::optional<Bitmap> Draw(char32_t codepoint, float size) const;
    const std::string& Name() const { return m_name; }

private:
    struct Info;
    Font(std::vector<std::uint8_t> data, std::string name, std::unique_ptr<Info> info);
    float Scale(float size) const;
    unsigned GlyphIndex(char32_t codepoint) const;

    // FreeType reads the face from these bytes as long as the font lives.
    std::vector<std::uint8_t> m_data;
    std::string m_name;
    std::unique_ptr<Info> m_info;
};

// Every glyph of a font at one size in one 8-bit coverage picture, plus a white block for drawing
// solid shapes from the same texture.
class GlyphAtlas {
public:
    struct Glyph {
        // The glyph's box relative to the pen on the baseline, in pixels, y down.
        glm::vec2 offset{0.0f};
        glm::vec2 size{0.0f};
        // Its corners in the picture, 0 to 1, y down.
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
    };

    // Latin-1 and common punctuation; U+FFFD stands in for anything else.
    static std::vector<std::pair<char32_t, char32_t>> DefaultRanges();
    // Null when the glyphs do not fit a picture of `maxSide` pixels square. Glyphs the font cannot
    // draw are left out, said in one warning line.
    static std::optional<GlyphAtlas>
    Build(std::shared_ptr<const Font> font, float size,
          const std::vector<std::pair<char32_t, char32_t>>& ranges = DefaultRanges(), int maxSide = 2048);

    const Font& GetFont() const { return *m_font; }
    float Size() const { return m_size; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // One byte of coverage per pixel, rows from the top.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    // The glyph of a code point, or of U+FFFD (or '?') when the atlas lacks it.
    const Glyph& Find(char32_t codepoint) const;
    // A texel inside the white block.
    glm::vec2 WhiteUv() const { return m_whiteUv; }
    // What copies of the pixels are kept by.
    const ResourceStamp& Stamp() const { return m_stamp; }

private:
    GlyphAtlas() = default;

    std::shared_ptr<const Font> m_font;
    float m_size = 0.0f;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    Glyph m_missing;
    glm::vec2 m_whiteUv{0.0f};
    ResourceStamp m_stamp;
};

} // namespace engine
