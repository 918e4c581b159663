// The host a game runs in: its main loop, its drawing surface and GL context (or none), its input.
#pragma once

#include "engine/input/InputBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/Viewport.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// What a window asks for when it opens. The size is in screen units (pixels on most displays).
struct WindowSettings {
    std::string title = Application::ProductName();
    int width = 540;
    int height = 960;
    bool resizable = true;
    // Width over height of the game's picture; a wider surface gets bars at the sides.
    float aspect = 9.0f / 16.0f;
    // Keeps each shown picture readable until the next is drawn, for a reader outside the frame (a
    // browser copies the picture every frame for it). Readers inside the frame need none of it.
    bool keepPicture = false;
};

// A back end owns the main loop, because a browser runs it for us and a desktop window runs its own.
// Every GL call the renderer makes happens on the thread that called Run, inside a frame, while the
// back end's context (OpenGL ES 3.0 on desktop, WebGL 2 in a browser) is current.
class Platform {
public:
    // Returns false to end the loop. `deltaSeconds` is the real time since the previous frame, less
    // any time the game was hidden (a minimised window, a page in the background).
    using FrameFunction = std::function<bool(float deltaSeconds)>;

    virtual ~Platform() = default;

    // Calls `frame` once per displayed frame until it returns false or the user closes the window,
    // presenting what it drew after each call; no frames are called while the game is hidden.
    virtual void Run(const FrameFunction& frame) = 0;

    // True when a GL ES 3.0 context is current and frames are shown.
    virtual bool HasGraphics() const = 0;
    // True when a player sits in front of it, so sound should be heard (a window, a page).
    virtual bool PlaysSound() const { return false; }
    // The GL framebuffer a frame draws into (0: the window's own).
    virtual unsigned int FramebufferObject() const { return 0; }
    // The framebuffer a finished frame is read back from, made ready for reading (a multisampled
    // drawing is resolved into it).
    virtual unsigned int ReadableFramebuffer() { return FramebufferObject(); }
    // The whole drawing surface in pixels, and the part of it the game's picture fills.
    virtual PixelSize FramebufferSize() const = 0;
    virtual PixelRect GameViewport() const = 0;
    // Dots per inch of the display, 0 when it does not say.
    virtual float Dpi() const = 0;

    // Input from this host's pointer and keys, in the game viewport's pixels (origin bottom-left,
    // y up); null when the host has none (a headless run takes scripted input instead).
    virtual std::unique_ptr<InputBackend> CreateInput() = 0;
};

} // namespace engine
