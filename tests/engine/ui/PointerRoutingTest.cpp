/*
 * Checks which elements lie under a point and which objects then get the pointer and selection
 * events. The raycast test asks the UI system directly, while the others queue scripted input and
 * step the world, so events pass through the input system as they would in play. Recorder
 * components write what they receive to one log shared by the fixture, and the tests compare that
 * log, order included, after a frame or a few. Selection, hover and the pressed object carry over
 * from frame to frame, so the steps within a test depend on the ones before.
 */
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;

// Writes every event it gets to a shared log as "EVENT name".
class Recorder final : public engine::Component,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::IPointerEnterHandler,
                       public engine::ui::IPointerExitHandler,
                       public engine::ui::IPointerClickHandler,
                       public engine::ui::ISelectHandler,
                       public engine::ui::IDeselectHandler {
public:
    // Owned by the fixture. Note writes through it without a check, so it has to be set before the
    // first event, which Record does.
    std::vector<std::string>* log = nullptr;

    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnSelect() override { Note("select"); }
    void OnDeselect() override { Note("deselect"); }

private:
    void Note(const char* event) { log->push_back(std::string(event) + " " + GetGameObject().Name()); }
};

// A 1080 by 1920 canvas; elements are placed by their lower-left corner and size in screen pixels.
class PointerRouting : public ::testing::Test {
protected:
    GameObject& Element(const std::string& name, glm::vec2 at, glm::vec2 size,
                        engine::Transform* parent = nullptr) {
        GameObject& object =
            world.CreateGameObject<RectTransform>(name, parent != nullptr ? parent : &canvas);
        auto& rect = static_cast<RectTransform&>(object.GetTransform());
        // With anchors and pivot at zero, the anchored position is the offset from the parent's
        // lower-left corner to the element's own. A label at (150, 150) in a button at (100, 100)
        // therefore gets (50, 50).
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        // Relative to the parent's lower-left corner.
        const glm::vec2 parentCorner = parent != nullptr
                                           ? glm::vec2(static_cast<RectTransform*>(parent)->WorldCorners()[0])
                                           : glm::vec2(0.0f);
        rect.SetAnchoredPosition(at - parentCorner);
        rect.SetSizeDelta(size);
        // The image is what makes the element something a raycast can hit; tests that want a plain
        // container switch its raycast target off.
        object.AddComponent<engine::ui::Image>();
        return object;
    }
    Recorder& Record(GameObject& object) {
        auto& recorder = object.AddComponent<Recorder>();
        recorder.log = &events;
        return recorder;
    }
    // Names of the objects hit at a screen point, in the order the raycast gives them. The raycast
    // test calls this without stepping the world, so the answer must not depend on a frame having
    // run.
    std::vector<std::string> Hits(glm::vec2 at) {
        std::vector<engine::ui::RaycastResult> results;
        engine::ui::UiSystem::Current().RaycastAll(at, results);
        std::vector<std::string> names;
        for (const auto& result : results) {
            names.push_back(result.gameObject->Name());
        }
        return names;
    }
    // Queues the whole list before a single step, so events passed together fall in the same
    // frame, in the order given. An empty list runs a frame without new input.
    void Frame(std::initializer_list<InputEvent> input) {
        for (const InputEvent& event : input) {
            script.Queue(event);
        }
        world.Step(1.0f / 60);
    }
    // Returns the log and leaves it empty, so an expectation covers just what happened since the
    // last call. The vector itself stays in place, and the recorders' pointers to it stay valid.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    engine::World world;
    // The input system takes over the Replay; this reference is kept for queueing events into it.
    engine::Replay& script =
        world.GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
    GameObject& canvasObject = world.CreateGameObject<RectTransform>("Canvas");
    engine::ui::Canvas& canvasComponent = canvasObject.AddComponent<engine::ui::Canvas>();
    engine::Transform& canvas = canvasObject.GetTransform();
    std::vector<std::string> events;
};

TEST_F(PointerRouting, TheRaycastListsWhatCanBeHitTopmostFirst) {
    Element("Back", {100, 100}, {400, 400});
    GameObject& middle = Element("Middle", {150, 150}, {300, 300});
    Element("Front", {200, 200}, {100, 100}, &middle.GetTransform());
    // On top of all of them at (250, 250), each kept from being hit in another way.
    Element("Inactive", {200, 200}, {100, 100}).SetActive(false);
    Element("Disabled", {200, 200}, {100, 100}).GetComponent<engine::ui::Image>()->SetEnabled(false);
    Element("NotATarget", {200, 200}, {100, 100}).GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    GameObject& group = Element("Group", {0, 0}, {1080, 1920});
    group.GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    group.AddComponent<engine::ui::CanvasGroup>().SetBlocksRaycasts(false);
    Element("Blocked", {200, 200}, {100, 100}, &group.GetTransform());
    GameObject& regrouped = Element("Regrouped", {600, 200}, {100, 100}, &group.GetTransform());
    // Its parent group lets raycasts through, which keeps Blocked from being hit. Ignoring parent
    // groups takes this element out of that rule, so it is hit at (650, 250).
    regrouped.AddComponent<engine::ui::CanvasGroup>().SetIgnoreParentGroups(true);
    GameObject& mask = Element("Mask", {0, 0}, {220, 220});
    mask.GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    mask.AddComponent<engine::ui::RectMask>();
    // Masked reaches from 200 to 300 but its mask ends at 220, so (210, 210) hits it and (250,
    // 250) does not.
    Element("Masked", {200, 200}, {100, 100}, &mask.GetTransform());

    EXPECT_EQ(Hits({250, 250}), (std::vector<std::string>{"Front", "Middle", "Back"}));
    EXPECT_EQ(Hits({210, 210}), (std::vector<std::string>{"Masked", "Front", "Middle", "Back"}))
        << "inside the mask's rectangle";
    EXPECT_EQ(Hits({650, 250}), (std::vector<std::string>{"Regrouped"}));
    EXPECT_EQ(Hits({120, 480}), (std::vector<std::string>{"Back"}));
    // Group and Mask both cover this point, but their images are no raycast targets, so nothing is
    // reported.
    EXPECT_TRUE(Hits({50, 50}).empty());

    // A canvas of a higher order is hit first, whatever the order of creation.
    GameObject& overlay = world.CreateGameObject<RectTransform>("Overlay");
    overlay.AddComponent<engine::ui::Canvas>().SetSortingOrder(5);
    Element("Popup", {240, 240}, {20, 20}, &overlay.GetTransform());
    canvasComponent.SetSortingOrder(1);
    EXPECT_EQ(Hits({250, 250}), (std::vector<std::string>{"Popup", "Front", "Middle", "Back"}));
}

TEST_F(PointerRouting, PressesClicksAndHoversGoToTheRightObjects) {
    GameObject& button = Element("Button", {100, 100}, {200, 200});
    Record(button);
    Element("Label", {150, 150}, {100, 100}, &button.GetTransform()); // no handlers: events go up
    GameObject& other = Element("Other", {500, 100}, {200, 200});
    Record(other);

    Frame({InputEvent::PointerMove({200, 200})});
    EXPECT_EQ(Take(), std::vector<std::string>{"enter Button"});
    Frame({InputEvent::PointerDown({200, 200})});
    // Selection comes before the press, and both go to Button although Label is the topmost
    // element at this point.
    EXPECT_EQ(Take(), (std::vector<std::string>{"select Button", "down Button"}));
    Frame({});
    EXPECT_TRUE(Take().empty()) << "nothing new while the pointer rests";
    Frame({InputEvent::PointerMove({600, 200})});
    EXPECT_EQ(Take(), (std::vector<std::string>{"exit Button", "enter Other"}));
    Frame({InputEvent::PointerMove({250, 250})});
    EXPECT_EQ(Take(), (std::vector<std::string>{"exit Other", "enter Button"}));
    Frame({InputEvent::PointerUp({250, 250})});
    // The pointer left Button and came back while pressed. The click still counts, because the
    // release is over the object that was pressed.
    EXPECT_EQ(Take(), (std::vector<std::string>{"up Button", "click Button"}));

    // Pressed on one, released over another: the up goes to the first, and nothing clicks.
    Frame({InputEvent::PointerDown({250, 250})});
    Frame({InputEvent::PointerMove({600, 200})});
    Frame({InputEvent::PointerUp({600, 200})});
    // There is no "select Button" here, as it is still selected from the first press.
    EXPECT_EQ(Take(), (std::vector<std::string>{"down Button", "exit Button", "enter Other", "up Button"}));

    // A tap within one frame, then a press on nothing, which deselects.
    Frame({InputEvent::PointerDown({600, 200}), InputEvent::PointerUp({600, 200})});
    EXPECT_EQ(Take(), (std::vector<std::string>{"deselect Button", "select Other", "down Other", "up Other",
                                                "click Other"}));
    Frame({InputEvent::PointerDown({900, 900})});
    // The press also carries the pointer to (900, 900), hence the exit. With no object pressed,
    // the release that follows is reported to no one.
    EXPECT_EQ(Take(), (std::vector<std::string>{"exit Other", "deselect Other"}));
    Frame({InputEvent::PointerUp({900, 900})});
    EXPECT_TRUE(Take().empty());

    // An element that moves away under a still pointer is left.
    Frame({InputEvent::PointerMove({600, 200})});
    Take();
    // Other now covers 700 to 900 on both axes, away from the pointer at (600, 200). The empty
    // frame has to notice this without any pointer event.
    static_cast<RectTransform&>(other.GetTransform()).SetAnchoredPosition({700, 700});
    Frame({});
    EXPECT_EQ(Take(), std::vector<std::string>{"exit Other"});
    // Also when the renderer brought the lists up to date after the move, before the next frame.
    static_cast<RectTransform&>(other.GetTransform()).SetAnchoredPosition({500, 100});
    // Preparing here uses up the change before the frame starts. A hover check that ran only when
    // the frame's own prepare found something new would miss that Other is back under the pointer.
    engine::ui::UiSystem::Current().Prepare();
    Frame({});
    EXPECT_EQ(Take(), std::vector<std::string>{"enter Other"});
}

TEST_F(PointerRouting, ButtonsClickOnlyWhileInteractable) {
    GameObject& object = Element("Button", {100, 100}, {200, 200});
    auto& button = object.AddComponent<engine::ui::Button>();
    int clicks = 0;
    button.AddListener([&clicks] { ++clicks; });
    auto tap = [this] { Frame({InputEvent::PointerDown({200, 200}), InputEvent::PointerUp({200, 200})}); };
    tap();
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    // The group sits on the canvas object, an ancestor of the button, whose own switch is on again
    // by now. Either one being off is enough to stop the click.
    auto& group = canvasObject.AddComponent<engine::ui::CanvasGroup>();
    group.SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1) << "a group above forbids it";
    group.SetInteractable(true);
    tap();
    // Only the first and the last tap count; the two made while clicks were forbidden are dropped
    // and not delivered later.
    EXPECT_EQ(clicks, 2);
}

} // namespace
