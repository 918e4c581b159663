// The floating touch anchor shared by the drag controls: inch-based distances and the anchor pull.
#pragma once

#include <glm/glm.hpp>

namespace TouchDrag {

// The screen's dots per inch, or 72 when the screen reports none.
float DotsPerInch();

// The anchor dragged along so that the finger at `pointer` is at most `limit` pixels from it.
glm::vec2 PullAnchor(const glm::vec2& anchor, const glm::vec2& pointer, float limit);

} // namespace TouchDrag
