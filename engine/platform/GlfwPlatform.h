// The desktop host: a GLFW window with an OpenGL ES 3.0 context; the mouse stands in for the finger.
#pragma once

#include "engine/platform/Platform.h"

#include <memory>
#include <string>

struct GLFWwindow;

namespace engine {

class GlfwPlatform final : public Platform {
public:
    // Opens the window and makes its context current; null, with the reason in `error`, when there
    // is no display or no OpenGL ES 3.0.
    static std::unique_ptr<GlfwPlatform> Open(const WindowSettings& settings, std::string& error);
    ~GlfwPlatform() override;
    GlfwPlatform(const GlfwPlatform&) = delete;
    GlfwPlatform& operator=(const GlfwPlatform&) = delete;

    // Each frame gets the real time since the one before; while the window is minimised no frames
    // run, and the first one after gets only the time since it came back.
    void Run(const FrameFunction& frame) override;

    bool HasGraphics() const override { return true; }
    bool PlaysSound() const override { return true; }
    PixelSize FramebufferSize() const override;
    PixelRect GameViewport() const override;
    float Dpi() const override;
    std::unique_ptr<InputBackend> CreateInput() override;

    // The window's size in screen units; setting it waits until the window system has applied it.
    PixelSize WindowSize() const;
    void SetWindowSize(PixelSize size);

    struct Shared;

private:
    GlfwPlatform(GLFWwindow* window, const WindowSettings& settings);

    GLFWwindow* m_window;
    std::shared_ptr<Shared> m_shared;
};

} // namespace engine
