// The host of a run that draws without a display: an OpenGL ES 3.0 context on EGL's surfaceless
// platform drawing into a framebuffer of its own, with frames at a fixed step as in a headless run.
#pragma once

#include "engine/platform/Platform.h"

#include <memory>
#include <string>

namespace engine {

class OffscreenPlatform final : public Platform {
public:
    // Null, with the reason in `error`, when the machine offers no such context.
    static std::unique_ptr<OffscreenPlatform> Open(PixelSize size, float step, std::string& error);
    ~OffscreenPlatform() override;
    OffscreenPlatform(const OffscreenPlatform&) = delete;
    OffscreenPlatform& operator=(const OffscreenPlatform&) = delete;

    void Run(const FrameFunction& frame) override;

    bool HasGraphics() const override { return true; }
    unsigned int FramebufferObject() const override { return m_framebuffer; }
    unsigned int ReadableFramebuffer() override;
    PixelSize FramebufferSize() const override { return m_size; }
    PixelRect GameViewport() const override { return {0, 0, m_size.width, m_size.height}; }
    float Dpi() const override { return 0.0f; }
    std::unique_ptr<InputBackend> CreateInput() override { return nullptr; }

private:
    struct Egl;
    OffscreenPlatform(std::unique_ptr<Egl> egl, PixelSize size, float step);

    std::unique_ptr<Egl> m_egl;
    PixelSize m_size;
    float m_step;
    // Drawn with four samples per pixel, resolved into a plain framebuffer to be read.
    unsigned int m_framebuffer = 0;
    unsigned int m_color = 0;
    unsigned int m_depth = 0;
    unsigned int m_resolved = 0;
    unsigned int m_resolvedColor = 0;
};

} // namespace engine
