// The host of a run without a window or GL: frames follow each other at a fixed step, as fast as
// the machine goes, on a screen of a given size.
#pragma once

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(PixelSize screen = {kHeadlessScreen.width, kHeadlessScreen.height},
                              float step = 1.0f / 60.0f)
        : m_screen(screen), m_step(step) {}

    void Run(const FrameFunction& frame) override;

    bool HasGraphics() const override { return false; }
    PixelSize FramebufferSize() const override { return m_screen; }
    PixelRect GameViewport() const override { return {0, 0, m_screen.width, m_screen.height}; }
    float Dpi() const override { return kHeadlessScreen.dpi; }
    std::unique_ptr<InputBackend> CreateInput() override { return nullptr; }

private:
    PixelSize m_screen;
    float m_step;
};

} // namespace engine
