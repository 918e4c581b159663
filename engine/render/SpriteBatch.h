// Flat coloured and textured quads in viewport pixels (origin bottom-left), gathered into runs of
// one texture so that a whole overlay or UI layer draws in a few calls.
#pragma once

#include "engine/core/Color.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GlyphAtlas;

struct SpriteVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

class SpriteBatch {
public:
    // Quads that sample one glyph atlas, which must outlive the renderer that draws them.
    struct Run {
        const GlyphAtlas* atlas = nullptr;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
    };

    void Clear();
    // A quad from `min` to `max` (pixels) showing `uvMin` to `uvMax` of the atlas, tinted.
    void Quad(const GlyphAtlas& atlas, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
              const Color& tint);
    // A solid rectangle drawn from an atlas's white block.
    void Rect(const GlyphAtlas& atlas, glm::vec2 min, glm::vec2 max, const Color& color);
    // One line of text with its baseline starting at `pen`; returns the pen after it.
    glm::vec2 Text(const GlyphAtlas& atlas, glm::vec2 pen, std::string_view text, const Color& color);

    const std::vector<SpriteVertex>& Vertices() const { return m_vertices; }
    const std::vector<Run>& Runs() const { return m_runs; }

private:
    std::vector<SpriteVertex> m_vertices;
    std::vector<Run> m_runs;
};

} // namespace engine
