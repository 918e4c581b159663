/*
 * Takes a world's frame from plan to picture. Attach comes first and decides whether there is a
 * GlRenderer; without one the scene is still planned and its draw calls are counted. Draw starts
 * the frame, DrawSprites and DrawUi add to it, and FinishFrame puts the overlay on top, settles
 * the statistics and answers a pending capture, so it has to come last. The draw call count is set
 * afresh by Draw and carried through the later steps.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/FrameCapture.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/UiPass.h"

namespace engine {

namespace {
// Weight of the newest frame in the overlay's running averages.
constexpr float kSmoothing = 0.1f;
} // namespace

RenderSystem::RenderSystem(World& world) : m_world(world) {}

// Defined here because the header only declares GlRenderer, and the unique_ptr needs the complete
// type to delete it.
RenderSystem::~RenderSystem() = default;

void RenderSystem::Attach(Platform& platform, const std::filesystem::path& contentDir) {
    m_platform = &platform;
    m_gl = platform.HasGraphics() ? std::make_unique<GlRenderer>(contentDir) : nullptr;
    FrameCapture::Of(m_world).SetPictures(m_gl != nullptr);
    m_world.GetSystem<UiPass>().SetPictureFolders({contentDir / "atlases", UiPass::BuiltPictureFolder()});
}

PixelRect RenderSystem::Viewport() const {
    return m_platform != nullptr ? m_platform->GameViewport() : PixelRect{};
}

void RenderSystem::Draw() {
    if (m_platform == nullptr) {
        return;
    }
    const PixelRect viewport = m_platform->GameViewport();
    // A viewport without height would divide by zero, so an upright 9:16 picture is assumed.
    const float aspect = viewport.height > 0
                             ? static_cast<float>(viewport.width) / static_cast<float>(viewport.height)
                             : 9.0f / 16.0f;
    m_plan.Build(m_world, aspect);
    if (m_gl) {
        m_gl->BeginFrame(m_platform->FramebufferObject(), m_platform->FramebufferSize(), viewport);
        if (!m_plan.passes.empty()) {
            // Passes are sorted by depth, so the bars take their colours from the camera of lowest
            // depth.
            const CameraPass& first = m_plan.passes.front();
            m_gl->FillBars(m_platform->FramebufferSize(), glm::vec3(first.sky.r, first.sky.g, first.sky.b),
                           glm::vec3(first.background.r, first.background.g, first.background.b));
        }
        m_gl->Draw(m_plan);
        m_drawCalls = m_gl->DrawCalls();
    } else {
        m_drawCalls = m_plan.DrawCalls();
    }
    m_stats.instances = static_cast<int>(m_plan.instances.size());
}

void RenderSystem::DrawSprites(const SpriteBatch& batch) {
    if (m_gl) {
        m_gl->Draw(batch);
        m_drawCalls = m_gl->DrawCalls();
    } else if (m_platform != nullptr) {
        // Adds one call for each run, whereas the count from GlRenderer replaces the total, as it
        // already covers the frame so far.
        m_drawCalls += static_cast<int>(batch.Runs().size());
    }
}

void RenderSystem::DrawUi(const UiBatch& batch, glm::vec2 screenSize) {
    if (m_gl) {
        m_gl->Draw(batch, screenSize);
        m_drawCalls = m_gl->DrawCalls();
    } else if (m_platform != nullptr) {
        m_drawCalls += static_cast<int>(batch.Runs().size());
    }
}

void RenderSystem::FinishFrame() {
    if (m_platform != nullptr && m_overlayVisible) {
        m_overlayBatch.Clear();
        if (m_overlay.Build(m_stats, m_platform->GameViewport().height, m_overlayBatch)) {
            DrawSprites(m_overlayBatch);
        }
    }
    // Read after the overlay is drawn, so its own calls count too; the overlay itself therefore
    // shows the call counts of the frame before.
    m_stats.drawCalls = m_drawCalls;
    m_stats.glCalls = GlCalls();
    FrameCapture* capture = m_world.FindSystem<FrameCapture>();
    // Reading pixels back makes the CPU wait for the GPU, so it happens here only for a waiting
    // request.
    if (capture == nullptr || !capture->Pending()) {
        return;
    }
    if (m_gl) {
        const Image picture = ReadFrame();
        capture->Deliver(&picture);
    } else {
        capture->Deliver(nullptr);
    }
}

int RenderSystem::GlCalls() const {
    return m_gl ? m_gl->GlCalls() : 0;
}

Image RenderSystem::ReadFrame() const {
    return m_gl ? m_gl->ReadPixels(m_platform->ReadableFramebuffer()) : Image();
}

void RenderSystem::ReportFrameTimes(float frameSeconds, float workSeconds) {
    const auto blend = [](float average, float sample) {
        // An average of 0 means no sample yet, so the first is taken whole. After that, 16 ms
        // followed by 26 ms gives 16 + 10 * 0.1 = 17.
        return average == 0.0f ? sample : average + (sample - average) * kSmoothing;
    };
    m_stats.frameMs = blend(m_stats.frameMs, frameSeconds * 1000.0f);
    m_stats.workMs = blend(m_stats.workMs, workSeconds * 1000.0f);
}

} // namespace engine
