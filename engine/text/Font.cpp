#include "engine/text/Font.h"

#include "engine/core/BundledFiles.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"

#include <stb_truetype.h>

#include <map>

namespace engine {

char32_t NextCodepoint(std::string_view text, std::size_t& offset) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++offset;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++offset;
        return kReplacement;
    }
    if (offset + static_cast<std::size_t>(length) > text.size()) {
        ++offset;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(offset + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++offset;
            return kReplacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++offset;
        return kReplacement;
    }
    offset += static_cast<std::size_t>(length);
    return value;
}

struct Font::Info {
    stbtt_fontinfo font{};
};

Font::Font(std::vector<std::uint8_t> data, std::unique_ptr<Info> info)
    : m_data(std::move(data)), m_info(std::move(info)) {}

Font::~Font() = default;

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& file, std::string& error,
                                       std::uintmax_t maxBytes) {
    const FileText read = ReadFileText(file, maxBytes);
    if (!read.Ok()) {
        error = file.string() + ": " + read.problem;
        return nullptr;
    }
    std::vector<std::uint8_t> data(read.text.begin(), read.text.end());
    auto info = std::make_unique<Info>();
    const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&info->font, data.data(), offset) == 0) {
        error = file.string() + ": not a TrueType font";
        return nullptr;
    }
    // The font info points into the data, which moves into the Font without being copied.
    return std::shared_ptr<const Font>(new Font(std::move(data), std::move(info)));
}

std::filesystem::path Font::BundledFolder() {
    return Bundled().fonts;
}

std::shared_ptr<const Font> Font::Default(bool bold) {
    static std::map<bool, std::shared_ptr<const Font>> loaded;
    auto it = loaded.find(bold);
    if (it == loaded.end()) {
        std::string error;
        auto font = Load(BundledFolder() / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), error);
        if (!font) {
            Log::Error("[Font] - " + error);
        }
        it = loaded.emplace(bold, std::move(font)).first;
    }
    return it->second;
}

float Font::Scale(float size) const {
    return stbtt_ScaleForMappingEmToPixels(&m_info->font, size);
}

Font::LineMetrics Font::Metrics(float size) const {
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&m_info->font, &ascent, &descent, &gap);
    const float scale = Scale(size);
    return {static_cast<float>(ascent) * scale, static_cast<float>(-descent) * scale,
            static_cast<float>(gap) * scale};
}

bool Font::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&m_info->font, static_cast<int>(codepoint)) != 0;
}

float Font::Advance(char32_t codepoint, float size) const {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&m_info->font, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * Scale(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&m_info->font, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           Scale(size);
}

float Font::MeasureWidth(std::string_view text, float size) const {
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t codepoint = NextCodepoint(text, offset);
        if (previous != 0) {
            width += Kerning(previous, codepoint, size);
        }
        width += Advance(codepoint, size);
        previous = codepoint;
    }
    return width;
}

std::vector<std::pair<char32_t, char32_t>> GlyphAtlas::DefaultRanges() {
    return {{0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x201D},
            {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0xFFFD, 0xFFFD}};
}

std::optional<GlyphAtlas> GlyphAtlas::Build(std::shared_ptr<const Font> font, float size,
                                            const std::vector<std::pair<char32_t, char32_t>>& ranges,
                                            int maxSide) {
    if (!font || !(size > 0.0f)) {
        return std::nullopt;
    }
    // The white block sits in the bottom rows, below the packed glyphs.
    constexpr int kWhiteRows = 4;
    std::vector<stbtt_pack_range> packRanges;
    std::vector<std::vector<stbtt_packedchar>> packed;
    packed.reserve(ranges.size());
    for (const auto& [first, last] : ranges) {
        packed.emplace_back(static_cast<std::size_t>(last - first + 1));
    }
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        stbtt_pack_range range{};
        range.font_size = STBTT_POINT_SIZE(size);
        range.first_unicode_codepoint_in_range = static_cast<int>(ranges[i].first);
        range.num_chars = static_cast<int>(packed[i].size());
        range.chardata_for_range = packed[i].data();
        packRanges.push_back(range);
    }
    for (int side = 128; side <= maxSide; side *= 2) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context context;
        if (stbtt_PackBegin(&context, pixels.data(), side, side - kWhiteRows, side, 1, nullptr) == 0) {
            return std::nullopt;
        }
        stbtt_PackSetSkipMissingCodepoints(&context, 1);
        const int fitted = stbtt_PackFontRanges(&context, font->Data().data(), 0, packRanges.data(),
                                                static_cast<int>(packRanges.size()));
        stbtt_PackEnd(&context);
        if (fitted == 0) {
            continue;
        }
        GlyphAtlas atlas;
        atlas.m_font = std::move(font);
        atlas.m_size = size;
        atlas.m_width = side;
        atlas.m_height = side;
        for (int y = side - kWhiteRows + 1; y < side; ++y) {
            for (int x = 0; x < 3; ++x) {
                pixels[static_cast<std::size_t>(y) * side + x] = 255;
            }
        }
        atlas.m_whiteUv = {1.5f / side, (side - 1.5f) / side};
        atlas.m_pixels = std::move(pixels);
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            for (std::size_t i = 0; i < packed[r].size(); ++i) {
                const char32_t codepoint = ranges[r].first + static_cast<char32_t>(i);
                const stbtt_packedchar& p = packed[r][i];
                if (p.x1 <= p.x0 && p.xadvance == 0.0f) {
                    continue; // not in the font
                }
                float x = 0.0f;
                float y = 0.0f;
                stbtt_aligned_quad quad;
                stbtt_GetPackedQuad(packed[r].data(), side, side, static_cast<int>(i), &x, &y, &quad, 0);
                Glyph glyph;
                glyph.offset = {quad.x0, quad.y0};
                glyph.size = {quad.x1 - quad.x0, quad.y1 - quad.y0};
                glyph.uvMin = {quad.s0, quad.t0};
                glyph.uvMax = {quad.s1, quad.t1};
                glyph.advance = p.xadvance;
                atlas.m_glyphs.emplace(codepoint, glyph);
            }
        }
        if (auto it = atlas.m_glyphs.find(0xFFFD); it != atlas.m_glyphs.end()) {
            atlas.m_missing = it->second;
        } else if (auto question = atlas.m_glyphs.find(U'?'); question != atlas.m_glyphs.end()) {
            atlas.m_missing = question->second;
        }
        return atlas;
    }
    return std::nullopt;
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(char32_t codepoint) const {
    auto it = m_glyphs.find(codepoint);
    return it != m_glyphs.end() ? it->second : m_missing;
}

} // namespace engine
