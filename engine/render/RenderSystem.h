// The world's drawing: plans every frame from the live cameras, renderers and lights, draws the
// plan when the platform has graphics (the UiPass draws the UI over it), puts the debug overlay over
// the finished frame while it is shown and answers frame capture requests.
#pragma once

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Image.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/UiBatch.h"

#include <filesystem>
#include <memory>

namespace engine {

class GlRenderer;

class RenderSystem final : public System {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    int Order() const override { return SystemOrder::Scene; }

    // Draws to `platform` from now on; it must outlive this system (it does when the world is
    // made after the platform). Without graphics the frame is only planned. Textures are read from
    // `contentDir`.
    void Attach(Platform& platform, const std::filesystem::path& contentDir);
    bool Drawing() const { return m_gl != nullptr; }
    bool Attached() const { return m_platform != nullptr; }
    // The picture's part of the surface; empty before Attach.
    PixelRect Viewport() const;

    // Plans the scene and, with graphics, clears the frame and draws it.
    void Draw() override;
    // Draws flat quads over the scene in the viewport's pixels: the UI's pass calls this from its
    // own Draw, which runs after the scene's.
    void DrawSprites(const SpriteBatch& batch);
    // Draws the UI's quads over the scene (the UiPass calls this); `screenSize` is the UI's
    // screen in its units, stretched over the viewport.
    void DrawUi(const UiBatch& batch, glm::vec2 screenSize);
    // Call after World::Step, before the frame is shown: draws the debug overlay over everything,
    // then answers the frame capture requests.
    void FinishFrame();
    // The frame drawn last, read back now; empty without graphics.
    Image ReadFrame() const;

    const RenderPlan& Plan() const { return m_plan; }
    // Draw calls of the frame so far (of the last one, between frames): issued with graphics,
    // planned without.
    int DrawCalls() const { return m_drawCalls; }
    // GL calls of the frame so far (of the last one, between frames); 0 without graphics.
    int GlCalls() const;

    // The app shows and hides the overlay (F3 on the desktop); drawing reads no input.
    bool OverlayVisible() const { return m_overlayVisible; }
    void SetOverlayVisible(bool visible) { m_overlayVisible = visible; }
    // The loop's timings of the frame just run, shown smoothed by the overlay.
    void ReportFrameTimes(float frameSeconds, float workSeconds);

private:
    World& m_world;
    Platform* m_platform = nullptr;
    std::unique_ptr<GlRenderer> m_gl;
    RenderPlan m_plan;
    DebugOverlay m_overlay;
    SpriteBatch m_overlayBatch;
    FrameStats m_stats;
    int m_drawCalls = 0;
    bool m_overlayVisible = false;
};

} // namespace engine
