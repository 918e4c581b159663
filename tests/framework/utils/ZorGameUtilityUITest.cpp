/*
 * Checks two helpers for user interfaces: one copies an element several times under a parent, the
 * other lists the elements under the pointer. The copies are compared with the original and with
 * the parent's child list. The pointer test queues moves in a scripted input source and steps the
 * world before it reads the hits.
 */
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/utils/ZorGameUtility.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::RectTransform;
using Zor::Utils::ZorGameUtility;

TEST(ZorGameUtilityUI, CreateUIObjsMakesActiveCopiesUnderTheParent) {
    engine::World world;
    engine::GameObject& list = world.CreateGameObject<RectTransform>("List");
    engine::GameObject& unit = world.CreateGameObject<RectTransform>("Item");
    // A position other than zero, so the check below notices if placing a copy under the parent
    // resets or shifts it.
    static_cast<RectTransform&>(unit.GetTransform()).SetAnchoredPosition({5, 7});
    auto& image = unit.AddComponent<engine::ui::Image>();
    // The original is switched off so that active copies prove the helper switches them on. It
    // must itself stay off, as checked after the loop.
    unit.SetActive(false);

    const auto items = ZorGameUtility::CreateUIObjs(&list.GetTransform(), image, 3);
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(items[i], nullptr);
        EXPECT_NE(items[i], &image);
        EXPECT_TRUE(items[i]->GetGameObject().ActiveSelf());
        EXPECT_EQ(list.GetTransform().GetChild(i), &items[i]->GetTransform()) << "in the order made";
        EXPECT_EQ(static_cast<RectTransform&>(items[i]->GetTransform()).AnchoredPosition(), glm::vec2(5, 7));
    }
    EXPECT_FALSE(unit.ActiveSelf());
    EXPECT_TRUE(ZorGameUtility::CreateUIObjs(&list.GetTransform(), image, 0).empty());
    // A count of zero or less makes nothing and returns an empty list.
    EXPECT_TRUE(ZorGameUtility::CreateUIObjs(&list.GetTransform(), image, -2).empty());
    // With a null parent the copy becomes a root object.
    EXPECT_EQ(
        ZorGameUtility::CreateUIObjs<engine::ui::Image>(nullptr, image, 1).front()->GetTransform().Parent(),
        nullptr);
}

TEST(ZorGameUtilityUI, RaycastResultsAreTheElementsUnderThePointer) {
    engine::World world;
    // The input system takes ownership of the replay, so the test keeps the returned reference to
    // queue events later.
    auto& script = world.GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
    engine::GameObject& canvas = world.CreateGameObject<RectTransform>("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    for (const char* name : {"Back", "Front"}) {
        engine::GameObject& element = world.CreateGameObject<RectTransform>(name, &canvas.GetTransform());
        // Both elements get the same size and place, so one point hits both and only their order
        // tells them apart.
        static_cast<RectTransform&>(element.GetTransform()).SetSizeDelta({300, 300});
        element.AddComponent<engine::ui::Image>();
    }
    script.Queue(engine::InputEvent::PointerMove({540, 960}));
    // The queued move takes effect when the world steps, so the hits are read only afterwards.
    world.Step(1.0f / 60);
    const auto hits = ZorGameUtility::GetEventSystemRaycastResults();
    ASSERT_EQ(hits.size(), 2u);
    // The element made later is drawn on top and so comes first. The canvas itself isn't among the
    // hits.
    EXPECT_EQ(hits[0].gameObject->Name(), "Front");
    EXPECT_EQ(hits[1].gameObject->Name(), "Back");

    // A point outside both elements must clear the earlier hits.
    script.Queue(engine::InputEvent::PointerMove({10, 10}));
    world.Step(1.0f / 60);
    EXPECT_TRUE(ZorGameUtility::GetEventSystemRaycastResults().empty());
}

} // namespace
