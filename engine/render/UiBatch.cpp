/*
 * Collects UI quads into one vertex list, split into runs that each name at most one picture and
 * one glyph page. The two public quad methods choose or open the run, then Append writes the
 * vertices. The per-vertex source value tells the two kinds apart, which is why they can share a
 * run without being reordered.
 */
#include "engine/render/UiBatch.h"

namespace engine {

void UiBatch::Clear() {
    m_vertices.clear();
    m_runs.clear();
}

void UiBatch::PictureQuad(const Image& picture, const std::array<glm::vec2, 4>& corners,
                          const std::array<glm::vec2, 4>& uvs, const Color& color, const glm::vec4& clip) {
    // A run takes a second source as long as it has none of that kind yet.
    if (m_runs.empty() || (m_runs.back().picture != nullptr && m_runs.back().picture != &picture)) {
        m_runs.push_back({&picture, nullptr, static_cast<std::uint32_t>(m_vertices.size()), 0});
    }
    // Fills the empty slot of a run that so far had only a page. Picture A, page P, picture A stay
    // one run; picture B then opens another, whose page slot starts empty.
    m_runs.back().picture = &picture;
    Append(corners, uvs, color, clip, 0.0f);
}

void UiBatch::CoverageQuad(const GlyphPage& page, const std::array<glm::vec2, 4>& corners,
                           const std::array<glm::vec2, 4>& uvs, const Color& color, const glm::vec4& clip) {
    if (m_runs.empty() || (m_runs.back().page != nullptr && m_runs.back().page != &page)) {
        m_runs.push_back({nullptr, &page, static_cast<std::uint32_t>(m_vertices.size()), 0});
    }
    m_runs.back().page = &page;
    Append(corners, uvs, color, clip, 1.0f);
}

// Needs an open run, which both callers make sure of first. Corners 0, 1, 2 and 0, 2, 3 form the
// two triangles, so corners and uvs must share one order around the quad.
void UiBatch::Append(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                     const Color& color, const glm::vec4& clip, float source) {
    const glm::vec4 tint = color.ToVec4();
    const auto vertex = [&](int i) { return UiVertex{corners[i], uvs[i], tint, clip, source}; };
    m_vertices.insert(m_vertices.end(), {vertex(0), vertex(1), vertex(2), vertex(0), vertex(2), vertex(3)});
    m_runs.back().vertexCount += 6;
}

} // namespace engine
