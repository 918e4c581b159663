/*
 * Answers all waiting callbacks in one batch, swapping the queue out first so that requests made
 * by a callback land in the next batch.
 */
#include "engine/render/FrameCapture.h"

namespace engine {

void FrameCapture::Request(Callback done) {
    m_pending.push_back(std::move(done));
}

void FrameCapture::Deliver(const Image* picture) {
    m_answering.swap(m_pending);
    for (Callback& done : m_answering) {
        done(picture);
    }
    m_answering.clear();
}

void FrameCapture::Draw() {
    if (!m_pictures && !m_pending.empty()) {
        Deliver(nullptr);
    }
}

} // namespace engine
