// Requests for the picture of the frame under way, answered once it has been drawn in full: after
// the frame's end-of-frame callbacks, before it is shown.
#pragma once

#include "engine/core/World.h"
#include "engine/render/Image.h"

#include <functional>
#include <vector>

namespace engine {

class FrameCapture final : public System {
public:
    // Gets the picture, or null when the run draws no pictures (headless).
    using Callback = std::function<void(const Image* picture)>;

    explicit FrameCapture(World&) {}

    // Answers after the scene and the UI have drawn.
    int Order() const override { return SystemOrder::Ui + 50; }

    // Each request is answered once; a request made while requests are answered waits for the
    // next frame.
    void Request(Callback done);
    bool Pending() const { return !m_pending.empty(); }

    // Whether something will read the finished frames (the renderer, when it has a GL context).
    void SetPictures(bool available) { m_pictures = available; }

    // Answers every waiting request with the finished frame.
    void Deliver(const Image* picture);

    // Without pictures, requests are answered with nothing as the frame draws.
    void Draw() override;

    static FrameCapture& Of(World& world) { return world.GetSystem<FrameCapture>(); }

private:
    std::vector<Callback> m_pending;
    std::vector<Callback> m_answering;
    bool m_pictures = false;
};

} // namespace engine
