// The tween kinds of the UI: a graphic's alpha, a group's opacity and a rectangle's anchored position.
#pragma once

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace engine::ui {

// Each tween takes the element it animates as its target, so killing the tweens of an image stops
// its fade but not the tweens of its transform.
class UiTweens {
public:
    static decltype(auto) Fade(Graphic& graphic, float alpha, float duration) {
        return Tweens::To<float>(
            graphic, [&graphic] { return graphic.Alpha(); },
            [&graphic](const float& a) { graphic.SetAlpha(a); }, alpha, duration);
    }
    static decltype(auto) Fade(CanvasGroup& group, float alpha, float duration) {
        return Tweens::To<float>(
            group, [&group] { return group.Alpha(); }, [&group](const float& a) { group.SetAlpha(a); }, alpha,
            duration);
    }
    static decltype(auto) AnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
        return Tweens::To<glm::vec2>(
            rect, [&rect] { return rect.AnchoredPosition(); },
            [&rect](const glm::vec2& p) { rect.SetAnchoredPosition(p); }, end, duration);
    }
    static decltype(auto) AnchorPosX(RectTransform& rect, float end, float duration) {
        return Tweens::To<float>(
            rect, [&rect] { return rect.AnchoredPosition().x; },
            [&rect](const float& x) {
                rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
            },
            end, duration);
    }
    static decltype(auto) AnchorPosY(RectTransform& rect, float end, float duration) {
        return Tweens::To<float>(
            rect, [&rect] { return rect.AnchoredPosition().y; },
            [&rect](const float& y) {
                rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
            },
            end, duration);
    }
};

} // namespace engine::ui
