/*
 * Builds UI tweens by pairing a target with a getter and a setter. Each property is a pair of
 * captureless lambdas that cast the generic Object back to the element's type, and the UiTweens
 * methods hand the matching pair to Tweens::To with the end value and duration. Writes go through
 * the elements' own setters.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/TweenProperty.h"
#include "engine/tween/Tweens.h"

namespace engine::ui {
namespace {

// The static_cast is unchecked, so this property must be used with a Graphic target, as Fade does;
// the same holds for the others and their types.
constexpr TweenProperty<float> kGraphicAlpha{
    [](const Object& o) { return static_cast<const Graphic&>(o).Alpha(); },
    [](Object& o, const float& alpha) { static_cast<Graphic&>(o).SetAlpha(alpha); }};

constexpr TweenProperty<float> kGroupAlpha{
    [](const Object& o) { return static_cast<const CanvasGroup&>(o).Alpha(); },
    [](Object& o, const float& alpha) { static_cast<CanvasGroup&>(o).SetAlpha(alpha); }};

constexpr TweenProperty<glm::vec2> kAnchoredPosition{
    [](const Object& o) { return static_cast<const RectTransform&>(o).AnchoredPosition(); },
    [](Object& o, const glm::vec2& position) {
        static_cast<RectTransform&>(o).SetAnchoredPosition(position);
    }};

constexpr TweenProperty<float> kAnchoredX{
    [](const Object& o) { return static_cast<const RectTransform&>(o).AnchoredPosition().x; },
    [](Object& o, const float& x) {
        auto& rect = static_cast<RectTransform&>(o);
        // The other axis is read afresh at each write, so X and Y tweens can run together on one
        // rectangle. From (10, 20), an X step to 30 writes (30, 20), and a Y step to 25 then
        // writes (30, 25).
        rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
    }};

constexpr TweenProperty<float> kAnchoredY{
    [](const Object& o) { return static_cast<const RectTransform&>(o).AnchoredPosition().y; },
    [](Object& o, const float& y) {
        auto& rect = static_cast<RectTransform&>(o);
        rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
    }};

} // namespace

Tween UiTweens::Fade(Graphic& graphic, float alpha, float duration) {
    return Tweens::To(graphic, kGraphicAlpha, alpha, duration);
}

Tween UiTweens::Fade(CanvasGroup& group, float alpha, float duration) {
    return Tweens::To(group, kGroupAlpha, alpha, duration);
}

Tween UiTweens::AnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
    return Tweens::To(rect, kAnchoredPosition, end, duration);
}

Tween UiTweens::AnchorPosX(RectTransform& rect, float end, float duration) {
    return Tweens::To(rect, kAnchoredX, end, duration);
}

Tween UiTweens::AnchorPosY(RectTransform& rect, float end, float duration) {
    return Tweens::To(rect, kAnchoredY, end, duration);
}

} // namespace engine::ui
