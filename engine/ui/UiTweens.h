// The tween kinds of the UI: a graphic's alpha, a group's opacity and a rectangle's anchored position.
#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace engine::ui {

// Each tween takes the element it animates as its target, so killing the tweens of an image stops
// its fade but not the tweens of its transform.
class UiTweens {
public:
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
};

} // namespace engine::ui
