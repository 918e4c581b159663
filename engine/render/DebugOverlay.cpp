#include "engine/render/DebugOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

bool DebugOverlay::Build(const FrameStats& stats, int viewportHeight, SpriteBatch& batch) {
    const float size = std::max(14.0f, std::round(static_cast<float>(viewportHeight) / 44.0f));
    if (!m_atlas || m_atlasSize != size) {
        if (m_failed) {
            return false;
        }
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

    const float top = static_cast<float>(viewportHeight) - margin;
    const float width = std::round(size * 11.0f);
    const float height = lineHeight * 3.0f + margin;
    batch.Rect(atlas, {margin * 0.5f, top - height}, {margin * 0.5f + width, top + margin * 0.5f},
               Color::Hex(0x26323D, 0.82f));
    const Color text = Color::White();
    float baseline = top - metrics.ascent;
    std::snprintf(m_line, sizeof m_line, "draw calls  %d", stats.drawCalls);
    batch.Text(atlas, {margin, baseline}, m_line, text);
    baseline -= lineHeight;
    std::snprintf(m_line, sizeof m_line, "frame  %.1f ms  %.0f fps", stats.frameMs, fps);
    batch.Text(atlas, {margin, baseline}, m_line, text);
    baseline -= lineHeight;
    std::snprintf(m_line, sizeof m_line, "work  %.2f ms", stats.workMs);
    batch.Text(atlas, {margin, baseline}, m_line, text);
    return true;
}

} // namespace engine
