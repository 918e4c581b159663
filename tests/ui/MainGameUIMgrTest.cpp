/*
 * Exercises the window manager on small templates written to a temporary folder, so nothing here
 * depends on the game's real windows. SetUp writes the files, loads the scene and takes the
 * manager from Instance; the tests then move windows between not loaded, loaded but hidden, and
 * shown. ExpectHidden and ExpectShown spell out the last two states in full, down to the masks and
 * scroll views in inactive children. A hidden window is not destroyed but parked far off on
 * another layer, which is why the tests can hold on to its pointer.
 */
#include "ui/MainGameUIMgr.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::LogLevel;

// Three objects in all: Canvas, Backdrop and UIMgr. Backdrop is the canvas's one child before a
// window loads, so the child counts and indexes in the tests start from it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "id": "canvas", "transform": "RectTransform", "layer": "UI",
   "components": [{"type": "Canvas"}],
   "children": [{"name": "Backdrop", "transform": "RectTransform"}]},
  {"name": "UIMgr", "components": [{"type": "MainGameUIMgr", "fields": {"UICavas": {"ref": "canvas"}}}]}]})";

// A window with a mask and a scroll view on an active child and another pair under an inactive one.
constexpr const char* kWindow = R"({
  "name": "Panel", "transform": "RectTransform", "position": [0, 0, 0],
  "transformFields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "AnchoredPosition": [12, -34]},
  "components": [{"type": "UIWindow"}],
  "children": [
    {"name": "List", "transform": "RectTransform", "components": [{"type": "RectMask"}, {"type": "ScrollRect"}]},
    {"name": "Folded", "active": false, "transform": "RectTransform",
     "children": [{"name": "Inner", "transform": "RectTransform",
                   "components": [{"type": "RectMask", "enabled": false}, {"type": "ScrollRect"}]}]}]})";

// The folder is declared before the world because the world's settings take its path, and it is
// removed after the world is gone.
class WindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("scenes/Game.json", kScene);
        folder.Write("resources/UI/Panel.json", kWindow);
        // Same content under a second name: the manager tells windows apart by the file they were
        // asked for, not by the object name inside it.
        folder.Write("resources/UI/Other.json", kWindow);
        folder.Write("resources/UI/Bare.json", R"({"name": "Bare", "transform": "RectTransform"})");
        ASSERT_TRUE(world.LoadSceneNow("Game"));
        manager = MainGameUIMgr::Instance();
        ASSERT_NE(manager, nullptr);
    }

    // Looked up through Instance at the time of the call, so it gives the canvas of the scene that
    // is loaded now.
    static engine::Transform& Canvas() { return MainGameUIMgr::Instance()->UICavas->GetTransform(); }

    static void ExpectHidden(const UIWindow& window) {
        EXPECT_FALSE(window.Actived());
        EXPECT_EQ(window.GetTransform().LocalPosition(), glm::vec3(5000, 5000, 0));
        EXPECT_EQ(window.GetGameObject().Layer(), engine::Layers::NameToLayer("HideUI"));
        // The true argument takes in inactive children, so the pair under Folded is checked as
        // well.
        for (auto* mask : window.GetComponentsInChildren<engine::ui::RectMask>(true)) {
            EXPECT_FALSE(mask->Enabled());
        }
        for (auto* scroll : window.GetComponentsInChildren<engine::ui::ScrollRect>(true)) {
            EXPECT_FALSE(scroll->Enabled());
        }
    }
    static void ExpectShown(const UIWindow& window) {
        EXPECT_TRUE(window.Actived());
        // The expected place is the template's AnchoredPosition, not its position field of zeros.
        // Showing must bring the window back from (5000, 5000).
        EXPECT_EQ(window.GetTransform().LocalPosition(), glm::vec3(12, -34, 0)) << "the template's place";
        EXPECT_EQ(window.GetGameObject().Layer(), engine::Layers::NameToLayer("UI"));
        EXPECT_EQ(window.GetTransform().Parent(), &Canvas());
        const auto masks = window.GetComponentsInChildren<engine::ui::RectMask>(true);
        const auto scrolls = window.GetComponentsInChildren<engine::ui::ScrollRect>(true);
        // Without the counts, the loops below would pass on a window where no mask or scroll view
        // was found.
        EXPECT_EQ(masks.size(), 2u);
        EXPECT_EQ(scrolls.size(), 2u);
        for (auto* mask : masks) {
            EXPECT_TRUE(mask->Enabled());
        }
        for (auto* scroll : scrolls) {
            EXPECT_TRUE(scroll->Enabled());
        }
    }

    topple::test::TempFolder folder;
    engine::World world{engine::WorldSettings{.contentDir = folder.Path()}};
    MainGameUIMgr* manager = nullptr;
    engine::LogCapture log;
};

TEST_F(WindowManager, AWindowGoesFromNotLoadedToHiddenToShownAndBack) {
    // Not loaded: closing it only says so, and loads nothing.
    manager->CloseUI("Panel");
    // The whole list is compared, so a second error would fail here too. One child on the canvas
    // is the Backdrop alone.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"no this ui = Panel can close"});
    EXPECT_EQ(Canvas().ChildCount(), 1);

    // GetUI loads the window but leaves it hidden; showing it takes ShowUI.
    UIWindow* window = manager->GetUI("Panel");
    ASSERT_NE(window, nullptr);
    ExpectHidden(*window);
    EXPECT_EQ(Canvas().ChildCount(), 2);

    EXPECT_EQ(manager->ShowUI<UIWindow>("Panel"), window);
    ExpectShown(*window);

    // The new name marks this very object. A copy loaded afresh from the template would be called
    // Panel again.
    window->GetGameObject().SetName("changed while shown");
    manager->CloseUI("Panel");
    ExpectHidden(*window);
    EXPECT_EQ(manager->ShowUI<UIWindow>("Panel"), window) << "loaded once, then reused";
    ExpectShown(*window);
    EXPECT_EQ(window->GetGameObject().Name(), "changed while shown");
    EXPECT_EQ(Canvas().ChildCount(), 2);
    // The log is not cleared in this test, so the one error is still the early close of an
    // unloaded window.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(WindowManager, ShowingBringsAWindowAboveTheOthersWhateverTheLoadingOrder) {
    UIWindow* panel = manager->ShowUI<UIWindow>("Panel");
    UIWindow* other = manager->ShowUI<UIWindow>("Other");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(other, nullptr);
    // Index 2 is the last of three children, after the Backdrop and the other window. The last
    // child is the one on top.
    EXPECT_EQ(Canvas().GetChild(2), &other->GetTransform());
    manager->ShowUI<UIWindow>("Panel");
    EXPECT_EQ(Canvas().GetChild(2), &panel->GetTransform());
    // Shown again while shown: on top again.
    manager->ShowUI<UIWindow>("Other");
    manager->ShowUI<UIWindow>("Other");
    EXPECT_EQ(Canvas().GetChild(2), &other->GetTransform());
    EXPECT_EQ(Canvas().GetChild(0)->GetGameObject().Name(), "Backdrop");
}

TEST_F(WindowManager, TemplatesWithoutAWindowAreNeitherCachedNorLeftBehind) {
    // Bare has a file but no window component in it, while Missing has no file at all. Both must
    // fail in the same way.
    for (const char* name : {"Bare", "Missing"}) {
        log.Clear();
        EXPECT_EQ(manager->ShowUI<UIWindow>(name), nullptr) << name;
        EXPECT_EQ(manager->GetUI(name), nullptr) << name;
        const auto errors = log.Texts(LogLevel::Error);
        // Two errors from the two calls: the failed first attempt is not remembered, so the second
        // one looks again and reports again.
        EXPECT_EQ(
            std::count(errors.begin(), errors.end(), "No UIWindow can get , name = " + std::string(name)), 2)
            << name;
    }
    // A frame passes before the count, to give discarded copies time to go.
    world.Step(1.0f / 60);
    EXPECT_EQ(world.FindAll<engine::Transform>(true).size(), 3u)
        << "the scene's three objects, no stray copies";
}

TEST_F(WindowManager, ShowingSwitchesOnMasksAndScrollViewsTheContentHadSwitchedOff) {
    UIWindow* window = manager->ShowUI<UIWindow>("Panel");
    ASSERT_NE(window, nullptr);
    // Showing does not restore the earlier switches but turns all of them on. The mask on Inner,
    // disabled in the template itself, is covered by the same rule.
    for (auto* scroll : window->GetComponentsInChildren<engine::ui::ScrollRect>(true)) {
        scroll->SetEnabled(false);
    }
    manager->CloseUI("Panel");
    ExpectHidden(*window);
    manager->ShowUI<UIWindow>("Panel");
    ExpectShown(*window);
}

TEST_F(WindowManager, InstanceFollowsTheSceneThatIsLoaded) {
    // Loads a window into the first scene, so that the count at the end shows it did not carry
    // over.
    manager->GetUI("Panel");
    // The id is kept as a number because the old manager goes away with its scene and its pointer
    // can't be used after the reload.
    const int before = manager->GetInstanceID();
    ASSERT_TRUE(world.LoadSceneNow("Game"));
    MainGameUIMgr* fresh = MainGameUIMgr::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetInstanceID(), before);
    EXPECT_EQ(fresh->GetGameObject().Name(), "UIMgr");
    EXPECT_EQ(fresh->UICavas->GetTransform().ChildCount(), 1) << "a new manager starts with no windows";
}

} // namespace
