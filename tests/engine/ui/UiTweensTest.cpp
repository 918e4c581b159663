/*
 * Checks the UI tweens by stepping a world in quarter seconds and reading the animated values
 * back. Each tween is registered under the element it changes, so killing or counting by element
 * leaves the others alone.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {

using engine::Tweens;
using engine::ui::UiTweens;

TEST(UiTweens, AnimateAlphaOpacityAndAnchoredPositionOnTheirOwnTargets) {
    engine::World world;
    engine::GameObject& object = world.CreateGameObject<engine::ui::RectTransform>("Element");
    auto& rect = static_cast<engine::ui::RectTransform&>(object.GetTransform());
    auto& image = object.AddComponent<engine::ui::Image>();
    auto& group = object.AddComponent<engine::ui::CanvasGroup>();
    image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});

    UiTweens::Fade(image, 0.0f, 1.0f).SetEase(engine::Ease::Linear);
    UiTweens::Fade(group, 0.5f, 1.0f).SetEase(engine::Ease::Linear);
    UiTweens::AnchorPos(rect, {100, -50}, 1.0f).SetEase(engine::Ease::Linear);
    Tweens::Scale(rect, 2.0f, 1.0f);
    // Half of each one-second tween has passed: alpha goes from 1 to 0.5, the group from 1 halfway
    // to 0.5, which is 0.75, and the position is half of (100, -50).
    world.Run(2, 0.25f);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.5f);
    EXPECT_EQ(image.GetColor().g, 0.4f) << "only the alpha moves";
    EXPECT_FLOAT_EQ(group.Alpha(), 0.75f);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(50, -25));

    // Each tween belongs to the element it animates.
    EXPECT_EQ(Tweens::Kill(image), 1);
    EXPECT_EQ(Tweens::PlayingCount(group), 1);
    EXPECT_EQ(Tweens::PlayingCount(rect), 2) << "the anchored position and the scale";
    world.Run(2, 0.25f);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(100, -50));

    UiTweens::AnchorPosX(rect, 0.0f, 0.5f);
    UiTweens::AnchorPosY(rect, 10.0f, 0.5f);
    // A full second for half-second tweens: the end values must hold after the finish.
    world.Run(4, 0.25f);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(0, 10)) << "the two axes tween side by side";
}

} // namespace
