/*
 * Collects quads as a flat list of triangle vertices and groups them into runs that share an
 * atlas. Rect and Text both end in Quad, where vertices and run counts grow together, so the runs
 * cover the list without gaps in drawing order. Clear empties both lists together, because a run's
 * first vertex is an index into the other list.
 */
#include "engine/render/SpriteBatch.h"

#include "engine/text/Font.h"

namespace engine {

void SpriteBatch::Clear() {
    m_vertices.clear();
    m_runs.clear();
}

void SpriteBatch::Quad(const GlyphAtlas& atlas, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                       glm::vec2 uvMax, const Color& tint) {
    // Only the last run can grow, which keeps the drawing order: two quads of atlas A, one of B
    // and one of A again give three runs, starting at vertices 0, 12 and 18.
    if (m_runs.empty() || m_runs.back().atlas != &atlas) {
        m_runs.push_back({&atlas, static_cast<std::uint32_t>(m_vertices.size()), 0});
    }
    const glm::vec4 color = tint.ToVec4();
    const SpriteVertex a{{min.x, min.y}, {uvMin.x, uvMax.y}, color};
    const SpriteVertex b{{max.x, min.y}, {uvMax.x, uvMax.y}, color};
    const SpriteVertex c{{max.x, max.y}, {uvMax.x, uvMin.y}, color};
    const SpriteVertex d{{min.x, max.y}, {uvMin.x, uvMin.y}, color};
    m_vertices.insert(m_vertices.end(), {a, b, c, a, c, d});
    m_runs.back().vertexCount += 6;
}

void SpriteBatch::Rect(const GlyphAtlas& atlas, glm::vec2 min, glm::vec2 max, const Color& color) {
    const glm::vec2 white = atlas.WhiteUv();
    Quad(atlas, min, max, white, white, color);
}

glm::vec2 SpriteBatch::Text(const GlyphAtlas& atlas, glm::vec2 pen, std::string_view text,
                            const Color& color) {
    const Font& font = atlas.GetFont();
    char32_t previous = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        // NextCodepoint moves the offset on; the loop has no step of its own.
        const char32_t codepoint = NextCodepoint(text, offset);
        if (previous != 0) {
            pen.x += font.Kerning(previous, codepoint, atlas.Size());
        }
        const GlyphAtlas::Glyph& glyph = atlas.Find(codepoint);
        // A glyph without a box, such as a space, adds no quad but still advances the pen and
        // takes part in kerning.
        if (glyph.size.x > 0.0f && glyph.size.y > 0.0f) {
            // Glyph boxes count y down from the baseline; the batch counts y up.
            const glm::vec2 min(pen.x + glyph.offset.x, pen.y - glyph.offset.y - glyph.size.y);
            const glm::vec2 max(min.x + glyph.size.x, pen.y - glyph.offset.y);
            Quad(atlas, min, max, glyph.uvMin, glyph.uvMax, color);
        }
        pen.x += glyph.advance;
        previous = codepoint;
    }
    return pen;
}

} // namespace engine
