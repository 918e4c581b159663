/*
 * Lays out three lines of frame statistics over a dark panel and adds them to a sprite batch. The
 * glyph atlas is kept between calls and built again only when the viewport height changes the text
 * size.
 */
#include "engine/render/DebugOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

bool DebugOverlay::Build(const FrameStats& stats, int viewportHeight, SpriteBatch& batch) {
    // A height of 1920 gives 43.6, rounded to 44 pixels; small viewports stop at 14.
    const float size = std::max(14.0f, std::round(static_cast<float>(viewportHeight) / 44.0f));
    if (!m_atlas || m_atlasSize != size) {
        // After one failed build the atlas stays empty and this flag ends further calls early, so
        // the font is not tried every frame.
        if (m_failed) {
            return false;
        }
        // Printable ASCII is enough for the fixed formats below; new text with other characters
        // needs a wider range.
        m_atlas = GlyphAtlas::Build(Font::Default(), size, {{0x20, 0x7E}});
        m_atlasSize = size;
        m_failed = !m_atlas;
        if (m_failed) {
            return false;
        }
    }
    const GlyphAtlas& atlas = *m_atlas;
    const Font::LineMetrics metrics = atlas.GetFont().Metrics(size);
    const float lineHeight = std::ceil(metrics.LineHeight());
    const float margin = std::round(size * 0.6f);
    const float fps = stats.frameMs > 0.0f ? 1000.0f / stats.frameMs : 0.0f;

    std::snprintf(m_lines[0], sizeof m_lines[0], "draw calls  %d  (%d GL calls)", stats.drawCalls,
                  stats.glCalls);
    std::snprintf(m_lines[1], sizeof m_lines[1], "frame  %.1f ms  %.0f fps", stats.frameMs, fps);
    std::snprintf(m_lines[2], sizeof m_lines[2], "work  %.2f ms", stats.workMs);
    float width = 0.0f;
    for (const char* line : m_lines) {
        width = std::max(width, atlas.GetFont().MeasureWidth(line, size));
    }
    // y grows upwards, so the panel hangs down from here and each baseline is lower than the last.
    const float top = static_cast<float>(viewportHeight) - margin;
    const float inset = margin * 0.5f;
    batch.Rect(atlas, {inset, top - lineHeight * 3.0f - inset}, {margin + width + inset, top + inset},
               Color::Hex(0x26323D, 0.82f));
    float baseline = top - metrics.ascent;
    for (const char* line : m_lines) {
        batch.Text(atlas, {margin, baseline}, line, Color::White());
        baseline -= lineHeight;
    }
    return true;
}

} // namespace engine
