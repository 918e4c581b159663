// The debug overlay: draw calls, GL calls and frame times in a small panel at the top-left of the
// picture.
#pragma once

#include "engine/render/SpriteBatch.h"
#include "engine/text/Font.h"

#include <optional>

namespace engine {

struct FrameStats {
    // Draw calls and GL calls of the frame before, overlay included.
    int drawCalls = 0;
    int glCalls = 0;
    int instances = 0;
    // Smoothed: time from frame to frame, and time spent running and drawing one frame.
    float frameMs = 0.0f;
    float workMs = 0.0f;
};

class DebugOverlay {
public:
    // Fills `batch` for a viewport of `viewportHeight` pixels; false when no font could be loaded.
    bool Build(const FrameStats& stats, int viewportHeight, SpriteBatch& batch);

private:
    std::optional<GlyphAtlas> m_atlas;
    float m_atlasSize = 0.0f;
    bool m_failed = false;
    char m_lines[3][96] = {};
};

} // namespace engine
