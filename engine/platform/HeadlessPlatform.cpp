/*
 * Calls the frame function back to back with the same fixed step until it returns false.
 */
#include "engine/platform/HeadlessPlatform.h"

namespace engine {

void HeadlessPlatform::Run(const FrameFunction& frame) {
    while (frame(m_step)) {
    }
}

} // namespace engine
