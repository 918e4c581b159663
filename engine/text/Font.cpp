/*
 * Turns the bytes of a TrueType file into a font that can be measured and drawn, then packs its
 * glyphs into one coverage picture. Loading goes from file to bytes, through the table checks, to
 * a FreeType face, and a Font exists only once these steps have passed. Measuring works in font
 * units and scales the result, while drawing sets the face's em size and reuses its single glyph
 * slot, so const calls on one font share state. An atlas draws its glyphs first, packs them second
 * and then answers lookups from its own map.
 */
#include "engine/text/Font.h"

#include "engine/core/BundledFiles.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/text/FontTables.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace engine {

// The offset must lie inside the text, as the lead byte is read unchecked. The lead byte's top
// bits give the length and each further byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and
// ends as 0x20AC. Each path moves the offset by at least one, so a loop up to the end of the text
// terminates.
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
    // Checked before the loop, whose reads would otherwise leave the text when a sequence is cut
    // off at its end.
    if (offset + static_cast<std::size_t>(length) > text.size()) {
        ++offset;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(offset + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Skipping only the lead byte keeps a valid character behind a broken sequence: C3 41
            // gives U+FFFD, then 'A'.
            ++offset;
            return kReplacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The least value for each length, indexed by length. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong; surrogates and values past 0x10FFFF are refused too.
    constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++offset;
        return kReplacement;
    }
    offset += static_cast<std::size_t>(length);
    return value;
}

// The FreeType handles of one font, each font having a library of its own. Copies are forbidden
// because two of them would release the same handles twice.
struct Font::Info {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The em size the face is set to, in 1/64 pixel.
    FT_F26Dot6 charSize = 0;
    float unitsPerEm = 0.0f;
    LineMetrics unscaled;

    Info() = default;
    Info(const Info&) = delete;
    Info& operator=(const Info&) = delete;
    // The face belongs to the library and has to go first. The null checks let a load that stopped
    // halfway clean up here as well.
    ~Info() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

namespace {

// Bounds of what Draw accepts: em sizes in pixels, and glyph boxes in ems plus pixels.
constexpr float kMaxDrawSize = 1024.0f;
// The margin leaves room at small sizes: a side may reach 8 * 16 + 64 = 192 pixels at 16 px, and
// still 72 at 1 px.
constexpr double kMaxBoxEms = 8.0;
constexpr double kMaxBoxMargin = 64.0;

std::string FontCodepointName(char32_t codepoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codepoint));
    return name;
}

// The reason a face read by FreeType is not one the game can draw with, or empty.
std::string FontFaceProblem(FT_Face face) {
    if (std::strcmp(FT_Get_Font_Format(face), "TrueType") != 0 || !FT_IS_SCALABLE(face)) {
        return "not a TrueType font";
    }
    // Scale() divides by the units per em, and FromBytes reads the hhea table without checking its
    // pointer again.
    if (face->units_per_EM == 0 || FT_Get_Sfnt_Table(face, FT_SFNT_HHEA) == nullptr) {
        return "damaged: its header tables do not read";
    }
    // This also makes the Unicode map the face's current one, which GlyphIndex() relies on.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        return "damaged: it has no Unicode character map";
    }
    bool mapsAny = false;
    for (const auto& [first, last] : GlyphAtlas::DefaultRanges()) {
        for (char32_t codepoint = first; codepoint <= last; ++codepoint) {
            const FT_UInt glyph = FT_Get_Char_Index(face, codepoint);
            if (glyph == 0) {
                continue;
            }
            mapsAny = true;
            // Loading without scaling needs no em size, and none has been set on the face yet.
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
                return "damaged: the glyph of " + FontCodepointName(codepoint) + " does not read";
            }
        }
    }
    return mapsAny ? std::string() : "damaged: it has a glyph for none of the characters text is drawn with";
}

} // namespace

// Moving the vector keeps its buffer at the same address, which the face inside `info` already
// points to.
Font::Font(std::vector<std::uint8_t> data, std::string name, std::unique_ptr<Info> info)
    : m_data(std::move(data)), m_name(std::move(name)), m_info(std::move(info)) {}

// Defined where Info is complete, as the unique_ptr must delete it. Members go in reverse order of
// declaration, so m_info closes the face while m_data still holds its bytes.
Font::~Font() = default;

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& file, std::string& error,
                                       std::uintmax_t maxBytes) {
    const FileText read = ReadFileText(file, maxBytes);
    if (!read.Ok()) {
        error = file.string() + ": " + read.problem;
        return nullptr;
    }
    return FromBytes(std::vector<std::uint8_t>(read.text.begin(), read.text.end()), file.string(), error);
}

// `error` is written only on failure. The directory, checksums and required tables are checked
// before FreeType sees the data; the face itself is checked afterwards.
std::shared_ptr<const Font> Font::FromBytes(std::vector<std::uint8_t> data, const std::string& name,
                                            std::string& error) {
    std::string problem;
    const std::optional<std::vector<FontTable>> tables = ReadFontTables(data, problem);
    if (!tables) {
        error = name + ": " + problem;
        return nullptr;
    }
    for (const FontTable& table : *tables) {
        if (FontTableChecksum(data, table) != table.checksum) {
            error = name + ": damaged: the checksum of its table '" + table.tag + "' does not match";
            return nullptr;
        }
    }
    // FreeType makes do without some of these (a character map from glyph names, say), which
    // would make a font read differently from one build to another.
    for (const char* tag : {"head", "hhea", "maxp", "cmap", "hmtx", "loca", "glyf"}) {
        if (std::none_of(tables->begin(), tables->end(),
                         [tag](const FontTable& t) { return t.tag == tag; })) {
            error = name + ": damaged: it has no '" + tag + "' table";
            return nullptr;
        }
    }
    auto info = std::make_unique<Info>();
    if (FT_Init_FreeType(&info->library) != 0) {
        error = name + ": FreeType could not start";
        return nullptr;
    }
    // FreeType keeps reading the bytes, which move into the Font without being copied.
    if (FT_New_Memory_Face(info->library, data.data(), static_cast<FT_Long>(data.size()), 0, &info->face) !=
        0) {
        // Leaves ~Info() only the library to release.
        info->face = nullptr;
        error = name + ": not a TrueType font FreeType can read";
        return nullptr;
    }
    problem = FontFaceProblem(info->face);
    if (!problem.empty()) {
        error = name + ": " + problem;
        return nullptr;
    }
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(info->face, FT_SFNT_HHEA));
    info->unitsPerEm = static_cast<float>(info->face->units_per_EM);
    // The hhea descender is normally negative, being below the baseline; the sign is turned so
    // that -512 becomes a descent of 512.
    info->unscaled = {static_cast<float>(hhea->Ascender), static_cast<float>(-hhea->Descender),
                      static_cast<float>(hhea->Line_Gap)};
    return std::shared_ptr<const Font>(new Font(std::move(data), name, std::move(info)));
}

std::filesystem::path Font::BundledFolder() {
    return Bundled().fonts;
}

// A null result is stored too, so a face that fails is tried and logged once. When bold fails, the
// nested call settles the regular entry first, and both entries then share one Font.
std::shared_ptr<const Font> Font::Default(bool bold) {
    static std::map<bool, std::shared_ptr<const Font>> loaded;
    auto it = loaded.find(bold);
    if (it == loaded.end()) {
        std::string error;
        auto font = Load(BundledFolder() / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), error);
        if (!font) {
            // Bold text falls back on the regular face rather than vanishing.
            std::shared_ptr<const Font> regular = bold ? Default(false) : nullptr;
            Log::Error("[Font] - " + error + (regular ? "; bold text is drawn in the regular face" : ""));
            font = std::move(regular);
        }
        it = loaded.emplace(bold, std::move(font)).first;
    }
    return it->second;
}

// Pixels per font unit: at 16 px and 2048 units per em it is 1/128, so 1024 units make 8 pixels.
float Font::Scale(float size) const {
    return size / m_info->unitsPerEm;
}

unsigned Font::GlyphIndex(char32_t codepoint) const {
    return FT_Get_Char_Index(m_info->face, codepoint);
}

Font::LineMetrics Font::Metrics(float size) const {
    const float scale = Scale(size);
    return {m_info->unscaled.ascent * scale, m_info->unscaled.descent * scale,
            m_info->unscaled.lineGap * scale};
}

bool Font::HasGlyph(char32_t codepoint) const {
    return GlyphIndex(codepoint) != 0;
}

// A code point the font lacks has glyph index 0, so it gets the advance of the font's
// missing-glyph shape. Asking for unscaled units keeps the result independent of the size Draw()
// last set.
float Font::Advance(char32_t codepoint, float size) const {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(m_info->face, GlyphIndex(codepoint), FT_LOAD_NO_SCALE, &advance) != 0) {
        return 0.0f;
    }
    return static_cast<float>(advance) * Scale(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    FT_Vector kerning{0, 0};
    if (!FT_HAS_KERNING(m_info->face) || FT_Get_Kerning(m_info->face, GlyphIndex(left), GlyphIndex(right),
                                                        FT_KERNING_UNSCALED, &kerning) != 0) {
        return 0.0f;
    }
    return static_cast<float>(kerning.x) * Scale(size);
}

float Font::MeasureWidth(std::string_view text, float size) const {
    float width = 0.0f;
    // Zero means there is no left neighbour yet. "AV" adds up to Advance(A) + Kerning(A, V) +
    // Advance(V).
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

// Loads the outline into the face's glyph slot, checks its box, renders it there and copies the
// pixels out, since the next load overwrites the slot.
std::optional<Font::Bitmap> Font::Draw(char32_t codepoint, float size) const {
    const unsigned glyph = GlyphIndex(codepoint);
    // Written as !(size > 0) so that NaN is refused as well.
    if (glyph == 0 || !(size > 0.0f) || size > kMaxDrawSize) {
        return std::nullopt;
    }
    FT_Face face = m_info->face;
    // FreeType takes 1/64 units, so 16.5 px becomes 1056, and at 72 dpi a point equals a pixel.
    // The size is set only when it changes, which spares an atlas build from repeating it for each
    // glyph.
    const auto charSize = static_cast<FT_F26Dot6>(std::lround(size * 64.0f));
    if (charSize != m_info->charSize) {
        if (FT_Set_Char_Size(face, 0, charSize, 72, 72) != 0) {
            return std::nullopt;
        }
        m_info->charSize = charSize;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return std::nullopt;
    }
    // A box far larger than the em square comes from damaged coordinates: it is refused before
    // FreeType allocates its bitmap.
    FT_BBox box;
    // The control box also encloses the off-curve points, so it is at least as large as the
    // outline. It is in 1/64 pixel like the limit: 192 pixels become 12288.
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    const double maxSide = kMaxBoxEms * size + kMaxBoxMargin;
    const double side = maxSide * 64.0;
    if (static_cast<double>(box.xMax) - static_cast<double>(box.xMin) > side ||
        static_cast<double>(box.yMax) - static_cast<double>(box.yMin) > side) {
        return std::nullopt;
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return std::nullopt;
    }
    const FT_Bitmap& drawn = face->glyph->bitmap;
    if (drawn.pixel_mode != FT_PIXEL_MODE_GRAY || drawn.width > maxSide || drawn.rows > maxSide) {
        return std::nullopt;
    }
    Bitmap bitmap;
    // bitmap_top counts up from the baseline while the offset counts down: a top of 12 gives y =
    // -12.
    bitmap.offset = {face->glyph->bitmap_left, -face->glyph->bitmap_top};
    if (drawn.width == 0 || drawn.rows == 0) {
        return bitmap; // nothing to draw: a space, or a contour without area
    }
    bitmap.size = {static_cast<int>(drawn.width), static_cast<int>(drawn.rows)};
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.size.x) * static_cast<std::size_t>(bitmap.size.y));
    // Copied row by row because the pitch, the step from one row to the next, can differ from the
    // width.
    for (int y = 0; y < bitmap.size.y; ++y) {
        std::memcpy(bitmap.pixels.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.size.x),
                    drawn.buffer + static_cast<std::ptrdiff_t>(y) * drawn.pitch,
                    static_cast<std::size_t>(bitmap.size.x));
    }
    return bitmap;
}

// Both ends of each pair are included. FontFaceProblem loads these same glyphs, so a range added
// here also widens what can get a font refused.
std::vector<std::pair<char32_t, char32_t>> GlyphAtlas::DefaultRanges() {
    return {{0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x201D},
            {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0xFFFD, 0xFFFD}};
}

// Draws each glyph once, then tries squares of 128, 256, 512 and so on until all fit. The side is
// therefore a power of two, and a `maxSide` below 128 gives nothing.
std::optional<GlyphAtlas> GlyphAtlas::Build(std::shared_ptr<const Font> font, float size,
                                            const std::vector<std::pair<char32_t, char32_t>>& ranges,
                                            int maxSide) {
    if (!font || !(size > 0.0f) || maxSide < 1) {
        return std::nullopt;
    }
    // The white block sits in the bottom rows, below the packed glyphs; a pixel of padding
    // follows every glyph, so that filtering never reaches a neighbour.
    constexpr int kWhiteRows = 4;
    constexpr int kPadding = 1;
    struct Drawn {
        char32_t codepoint;
        Font::Bitmap bitmap;
    };
    std::vector<Drawn> drawn;
    int failed = 0;
    for (const auto& [first, last] : ranges) {
        // The second test ends the loop if the counter wraps to 0 after a `last` of 0xFFFFFFFF,
        // given a `first` above 0.
        for (char32_t codepoint = first; codepoint <= last && codepoint >= first; ++codepoint) {
            if (!font->HasGlyph(codepoint)) {
                continue;
            }
            if (std::optional<Font::Bitmap> bitmap = font->Draw(codepoint, size)) {
                drawn.push_back({codepoint, std::move(*bitmap)});
            } else {
                ++failed;
            }
        }
    }
    if (failed > 0) {
        Log::Warning("[Font] - " + font->Name() + ": " + std::to_string(failed) + " glyph(s) of " +
                     std::to_string(static_cast<int>(size)) + " px cannot be drawn; they are left out");
    }
    std::vector<stbrp_rect> rects(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // The id leads from a packed rectangle back to its drawing. An empty glyph such as the
        // space still takes a 1 by 1 rectangle and so gets an entry with its advance.
        rects[i].id = static_cast<int>(i);
        rects[i].w = drawn[i].bitmap.size.x + kPadding;
        rects[i].h = drawn[i].bitmap.size.y + kPadding;
    }
    for (int side = 128; side <= maxSide; side *= 2) {
        // At side 128 the glyphs and their padding get rows 0 to 122, rows 123 and 124 stay blank,
        // and the white block fills rows 125 to 127.
        const int height = side - kWhiteRows - kPadding;
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(side));
        stbrp_context context;
        stbrp_init_target(&context, side - kPadding, height, nodes.data(), static_cast<int>(nodes.size()));
        if (height < 1 || stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 0) {
            continue;
        }
        GlyphAtlas atlas;
        // Moved only after packing has succeeded, since a further round would still need it; from
        // here on the font is reached through the atlas.
        atlas.m_font = std::move(font);
        atlas.m_size = size;
        atlas.m_width = side;
        atlas.m_height = side;
        atlas.m_pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        for (int y = side - kWhiteRows + 1; y < side; ++y) {
            for (int x = 0; x < 3; ++x) {
                atlas.m_pixels[static_cast<std::size_t>(y) * side + x] = 255;
            }
        }
        // The centre of the middle texel of the 3 by 3 white block, so linear filtering meets only
        // white: pixel (1.5, 126.5) at side 128.
        atlas.m_whiteUv = {1.5f / side, (side - 1.5f) / side};
        for (const stbrp_rect& rect : rects) {
            const Drawn& d = drawn[static_cast<std::size_t>(rect.id)];
            const glm::ivec2 boxSize = d.bitmap.size;
            for (int y = 0; y < boxSize.y; ++y) {
                std::memcpy(atlas.m_pixels.data() + static_cast<std::size_t>(rect.y + y) * side + rect.x,
                            d.bitmap.pixels.data() + static_cast<std::size_t>(y) * boxSize.x,
                            static_cast<std::size_t>(boxSize.x));
            }
            Glyph glyph;
            glyph.offset = glm::vec2(d.bitmap.offset);
            glyph.size = glm::vec2(boxSize);
            // The corners leave out the padding: a box 10 pixels wide at x = 32 in a side of 128
            // spans u from 0.25 to 0.328125.
            glyph.uvMin = glm::vec2(rect.x, rect.y) / static_cast<float>(side);
            glyph.uvMax = glm::vec2(rect.x + boxSize.x, rect.y + boxSize.y) / static_cast<float>(side);
            glyph.advance = atlas.m_font->Advance(d.codepoint, size);
            // Where ranges overlap, emplace keeps the first entry of a code point.
            atlas.m_glyphs.emplace(d.codepoint, glyph);
        }
        // With neither U+FFFD nor '?' in the atlas, m_missing stays a glyph of zero size and zero
        // advance.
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
