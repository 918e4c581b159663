// The browser host: a WebGL 2 context on the page's canvas, the browser's frame loop, touch and mouse.
#pragma once

#include "engine/platform/Platform.h"

#include <memory>
#include <string>

namespace engine {

class WebPlatform final : public Platform {
public:
    // Takes the canvas "#canvas"; null, with the reason in `error`, when the browser offers no WebGL 2.
    static std::unique_ptr<WebPlatform> Open(const WindowSettings& settings, std::string& error);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Frames get the real time since the one before; a hidden page runs none, and the time it was
    // hidden is not counted.
    // Hands the loop to the browser and does not return: the page calls `frame` once per animation
    // frame from then on, until it returns false. The caller's stack is gone by then, so what
    // `frame` uses, and this platform, must live on the heap.
    void Run(const FrameFunction& frame) override;

    bool HasGraphics() const override { return true; }
    bool PlaysSound() const override { return true; }
    PixelSize FramebufferSize() const override;
    PixelRect GameViewport() const override;
    float Dpi() const override;
    std::unique_ptr<InputBackend> CreateInput() override;

    struct Shared;

private:
    WebPlatform(int context, const WindowSettings& settings);

    std::shared_ptr<Shared> m_shared;
};

} // namespace engine
