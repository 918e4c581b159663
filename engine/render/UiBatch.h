// The UI's quads for one pass: each vertex samples either a sprite picture or a glyph page and
// carries its own clip box, so a whole screen of UI draws in one call per picture and page pair.
#pragma once

#include "engine/core/Color.h"
#include "engine/render/Image.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class GlyphPage;

struct UiVertex {
    // Screen units, y up.
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    // Straight alpha.
    glm::vec4 color{1.0f};
    // min x, min y, max x, max y in screen units; fragments outside are dropped.
    glm::vec4 clip{0.0f};
    // 0: the picture's texel; 1: the glyph page's coverage.
    float source = 0.0f;
};

class UiBatch {
public:
    // One draw: a sprite picture and a glyph page (either may be absent), which outlive the batch.
    struct Run {
        const Image* picture = nullptr;
        const GlyphPage* page = nullptr;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
    };

    // A clip box that lets everything through.
    static glm::vec4 NoClip() { return {-1e9f, -1e9f, 1e9f, 1e9f}; }

    void Clear();
    // A quad of the picture; corners run bottom-left, top-left, top-right, bottom-right, and `uvs`
    // (picture fractions, y down) match them.
    void PictureQuad(const Image& picture, const std::array<glm::vec2, 4>& corners,
                     const std::array<glm::vec2, 4>& uvs, const Color& color, const glm::vec4& clip);
    // A quad of glyph coverage (or of the page's white block, for a solid shape).
    void CoverageQuad(const GlyphPage& page, const std::array<glm::vec2, 4>& corners,
                      const std::array<glm::vec2, 4>& uvs, const Color& color, const glm::vec4& clip);

    const std::vector<UiVertex>& Vertices() const { return m_vertices; }
    const std::vector<Run>& Runs() const { return m_runs; }

private:
    void Append(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                const Color& color, const glm::vec4& clip, float source);

    std::vector<UiVertex> m_vertices;
    std::vector<Run> m_runs;
};

} // namespace engine
