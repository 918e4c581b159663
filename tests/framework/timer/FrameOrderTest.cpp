// One frame on one timeline: every phase of World::Step, systems by their named order, timers included.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "framework/timer/BaseTimer.h"
#include "framework/timer/SimpleTimer.h"
#include "framework/timer/SimpleTimerManager.h"
#include "framework/timer/TimerManager.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
namespace SystemOrder = engine::SystemOrder;

// Shared by the components, systems and callbacks below. Nothing clears it, so the test counts on
// it being empty when its one step begins.
std::vector<std::string> g_timeline;

// Drops a note equal to the last entry, so neighbouring calls of one phase count once. A phase
// that returned after another had run would be listed again and fail the comparison.
void Note(const std::string& what) {
    if (g_timeline.empty() || g_timeline.back() != what) {
        g_timeline.push_back(what);
    }
}

class NotingBackend : public engine::InputBackend {
public:
    void Poll(std::vector<engine::InputEvent>&) override { Note("input"); }
    engine::ScreenInfo Screen() const override { return engine::kHeadlessScreen; }
};

// A system of a given order that notes its phases.
template <int kOrder>
class NotingSystem final : public engine::System {
public:
    explicit NotingSystem(engine::World&) {}
    int Order() const override { return kOrder; }
    void ReadInput() override {
        // kOrder is part of the type, so each order is a system of its own for GetSystem. Of the
        // three made here, just the UiEvents one notes its input phase.
        if (kOrder == SystemOrder::UiEvents) {
            Note("ui events");
        }
    }
    // The UiEvents system also notes "draw scene" here. Its note merges with that of the Scene
    // system, provided both draw before the Ui one.
    void Draw() override { Note(kOrder == SystemOrder::Ui ? "draw ui" : "draw scene"); }
};

class SceneArrival : public engine::Component {
public:
    void OnCreate() override { Note("scene load"); }
};
// The name has to equal the "type" in the Next.json that the test writes, which is how the scene
// load finds the component.
ENGINE_REGISTER_COMPONENT(SceneArrival, "FrameOrderSceneArrival");

class Victim : public engine::Component {
public:
    void OnDestroy() override { Note("destruction"); }
};

class TriggerNoter : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider&) override { Note("trigger"); }
};

// Starts the timers and tweens on its first frame and asks for the rest on its update.
class Conductor : public engine::Component {
public:
    // Must be set before the first step, since OnUpdate dereferences it without a check.
    engine::GameObject* victim = nullptr;
    float value = 0.0f;
    std::shared_ptr<Zor::Timer::BaseTimer> baseTimer;
    // One step of 1/60 s, about 0.0167 s, is longer than the 0.001 s interval, so the timer fires
    // in the frame that starts it, and once because its repeat count is 1.
    SimpleTimer simpleTimer{0.001f, 1};

    void OnStart() override {
        Note("start");
        engine::World& world = GetGameObject().GetWorld();
        // A delay of zero makes the timer due in this same frame. The set-up order here is timer,
        // interval timer, tween, delayed call, while the expected timeline has tween, delayed
        // call, timer, interval timer, so registration order cannot explain the result.
        world.CreateGameObject("timers").AddComponent<Zor::Timer::TimerManager>().Add(
            GetGameObject(), std::make_shared<Zor::Timer::BaseTimer>(
                                 0.0f, [](const std::any&) { Note("timer"); }, std::any()));
        simpleTimer.AddEventListener([] { Note("interval timer"); });
        simpleTimer.Start();
        // The tween lasts a full second, so this frame sees it under way. Its setter ignores the
        // number and leaves value at 0.
        engine::Tweens::To<float>(
            *this, [this] { return value; }, [](const float&) { Note("tween"); }, 1.0f, 1.0f);
        engine::Tweens::DelayedCall(0.0f, [] { Note("delayed call"); });
    }
    void OnUpdate() override {
        Note("update");
        engine::World& world = GetGameObject().GetWorld();
        // These three requests are made during the update but take effect later: the victim goes
        // after the late update, then the scene loads, and the callback runs after drawing.
        world.Destroy(*victim);
        world.LoadScene("Next");
        world.AtEndOfFrame([] { Note("end of frame"); });
    }
    void OnLateUpdate() override { Note("late update"); }
};

TEST(FrameOrder, EveryPhaseOfOneFrameInItsPlace) {
    topple::test::TempFolder folder;
    folder.Write("scenes/Next.json",
                 R"({"objects": [{"components": [{"type": "FrameOrderSceneArrival"}]}]})");
    engine::World world(engine::WorldSettings{.contentDir = folder.Path()});
    // Made in the reverse of their order: the named orders, not creation, decide.
    world.GetSystem<NotingSystem<SystemOrder::Ui>>();
    world.GetSystem<NotingSystem<SystemOrder::Scene>>();
    world.GetSystem<NotingSystem<SystemOrder::UiEvents>>();
    world.GetSystem<engine::InputSystem>().Attach(std::make_unique<NotingBackend>());

    // Neither the box nor the ball is given a position, and the test relies on them touching in
    // the first physics pass.
    GameObject& trigger = world.CreateGameObject("trigger");
    trigger.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    trigger.AddComponent<TriggerNoter>();
    world.CreateGameObject("ball").AddComponent<engine::SphereCollider>();
    GameObject& victim = world.CreateGameObject("victim");
    victim.AddComponent<Victim>();
    world.CreateGameObject("conductor").AddComponent<Conductor>().victim = &victim;

    world.Step(1.0f / 60);
    EXPECT_EQ(g_timeline, (std::vector<std::string>{"input", "ui events", "start", "update", "trigger",
                                                    "tween", "delayed call", "timer", "interval timer",
                                                    "late update", "destruction", "scene load", "draw scene",
                                                    "draw ui", "end of frame"}));
}

} // namespace
