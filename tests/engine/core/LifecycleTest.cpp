/*
 * Pins down the order in which a World calls a component's lifecycle steps, and when created,
 * destroyed, reparented and scene-loaded objects come and go. Probe appends each step it gets to a
 * shared event list, and its hooks let a test act from inside a step. The tests advance the world
 * with Step or Run, then compare the list. Take empties the list as it returns it, so a comparison
 * covers only what happened since the previous Take.
 */
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::World;

std::vector<std::string> g_events;

// Records every lifecycle step it gets as "name:Step".
class Probe : public engine::Component {
public:
    // Must be set while the object is still inactive: on an active object AddComponent runs
    // OnCreate before it returns, too early for a hook set afterwards.
    std::function<void(Probe&)> onCreate;
    std::function<void(Probe&)> onUpdate;

    void OnCreate() override {
        Record("Create");
        if (onCreate) {
            onCreate(*this);
        }
    }
    void OnEnable() override { Record("Enable"); }
    void OnStart() override { Record("Start"); }
    void OnUpdate() override {
        Record("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void OnLateUpdate() override { Record("Late"); }
    void OnDisable() override { Record("Disable"); }
    void OnDestroy() override { Record("Destroy"); }

private:
    // Events carry the object's name only, so two probes on one object could not be told apart.
    void Record(const char* step) { g_events.push_back(GetGameObject().Name() + ":" + step); }
};
ENGINE_REGISTER_COMPONENT(Probe, "Probe");

class Lifecycle : public ::testing::Test {
protected:
    // The list outlives each fixture, so whatever an earlier test left in it has to go first.
    void SetUp() override { g_events.clear(); }
    std::vector<std::string> Take() { return std::exchange(g_events, {}); }
    World world;
};

using Events = std::vector<std::string>;

TEST_F(Lifecycle, FrameOrderOfANewComponent) {
    world.CreateGameObject("a").AddComponent<Probe>();
    // Creation and enabling happen inside AddComponent, without waiting for a frame. Start waits
    // for the first frame and comes before that frame's Update.
    EXPECT_EQ(Take(), (Events{"a:Create", "a:Enable"}));
    world.Step(1.0f / 60);
    EXPECT_EQ(Take(), (Events{"a:Start", "a:Update", "a:Late"}));
    world.Step(1.0f / 60);
    EXPECT_EQ(Take(), (Events{"a:Update", "a:Late"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveIsCreatedOnFirstActivation) {
    GameObject& object = world.CreateGameObject("a");
    object.SetActive(false);
    object.AddComponent<Probe>();
    // Frames pass without any step, not even Create, as the object was inactive when the component
    // was added.
    world.Run(2);
    EXPECT_TRUE(Take().empty());
    object.SetActive(true);
    EXPECT_EQ(Take(), (Events{"a:Create", "a:Enable"}));
    object.SetActive(false);
    object.SetActive(true);
    world.Step(1.0f / 60);
    // Creation and the first frame happen once, however often the object is switched.
    EXPECT_EQ(Take(), (Events{"a:Disable", "a:Enable", "a:Start", "a:Update", "a:Late"}));
}

TEST_F(Lifecycle, FirstFrameStepRunsOnceAcrossDisableAndEnable) {
    Probe& probe = world.CreateGameObject("a").AddComponent<Probe>();
    world.Step(1.0f / 60);
    // The first frame has already run Start, so switching off and on must not earn a second one.
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    world.Step(1.0f / 60);
    Events events = Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:Start"), 1);
    EXPECT_EQ(events.back(), "a:Late");
}

TEST_F(Lifecycle, DisabledBeforeFirstFrameStartsWhenEnabledAgain) {
    Probe& probe = world.CreateGameObject("a").AddComponent<Probe>();
    // Switched off before any frame has run, so Start is still owed. It must not run in the frame
    // spent disabled, but in the first frame after enabling.
    probe.SetEnabled(false);
    world.Step(1.0f / 60);
    EXPECT_EQ(Take(), (Events{"a:Create", "a:Enable", "a:Disable"}));
    probe.SetEnabled(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(Take(), (Events{"a:Enable", "a:Start", "a:Update", "a:Late"}));
}

TEST_F(Lifecycle, ComponentDestroyedDuringItsCreationGetsNoFurtherSteps) {
    GameObject& object = world.CreateGameObject("a");
    object.SetActive(false);
    Probe& probe = object.AddComponent<Probe>();
    // Destroys the component from inside its own OnCreate, which SetActive triggers below. Since
    // it never got as far as Enable, it must get no Disable either, only Destroy.
    probe.onCreate = [this](Probe& self) { world.Destroy(self); };
    object.SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(Take(), (Events{"a:Create", "a:Destroy"}));
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
}

TEST_F(Lifecycle, DeactivatingAParentStopsItsChildren) {
    GameObject& parent = world.CreateGameObject("p");
    GameObject& child = world.CreateGameObject("c", &parent.GetTransform());
    child.AddComponent<Probe>();
    world.Step(1.0f / 60);
    Take();
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Events{"c:Disable"}));
    // The child's own flag stays set; only its state in the hierarchy follows the parent. That is
    // why switching the parent back on is enough to bring the child back.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    world.Run(3);
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    world.Step(1.0f / 60);
    // No Start here, because the child had its first frame before the parent was switched off.
    EXPECT_EQ(Take(), (Events{"c:Enable", "c:Update", "c:Late"}));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDisables) {
    GameObject& hidden = world.CreateGameObject("h");
    hidden.SetActive(false);
    GameObject& object = world.CreateGameObject("a");
    object.AddComponent<Probe>();
    Take();
    // Changing the parent alone switches the component off at once, with no frame in between, and
    // moving back to the top level switches it on again.
    object.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(Take(), (Events{"a:Disable"}));
    object.GetTransform().SetParent(nullptr);
    EXPECT_EQ(Take(), (Events{"a:Enable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject& parent = world.CreateGameObject("p");
    parent.AddComponent<Probe>();
    GameObject& child = world.CreateGameObject("c", &parent.GetTransform());
    child.AddComponent<Probe>();
    // Handles are needed because the references to both objects must not be used once the frame
    // has destroyed them.
    engine::Handle<GameObject> parentHandle(parent);
    engine::Handle<GameObject> childHandle(child);
    Probe& trigger = world.CreateGameObject("t").AddComponent<Probe>();
    world.Step(1.0f / 60);
    // The trigger was created last, so "p" and "c" have had their Update when it marks them. They
    // then miss Late, and both are disabled before either gets Destroy.
    trigger.onUpdate = [&](Probe&) { world.Destroy(parent); };
    Take();
    world.Step(1.0f / 60);
    // Marked objects get no further steps but go away only at the end of the frame.
    EXPECT_EQ(Take(), (Events{"p:Update", "c:Update", "t:Update", "t:Late", "p:Disable", "c:Disable",
                              "p:Destroy", "c:Destroy"}));
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    // An emptied handle still remembers that it once pointed at something, unlike one that was
    // never set.
    EXPECT_TRUE(childHandle.WasSet());
}

TEST_F(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
    Probe& spawner = world.CreateGameObject("s").AddComponent<Probe>();
    world.Step(1.0f / 60);
    spawner.onUpdate = [this](Probe& self) {
        world.CreateGameObject("n").AddComponent<Probe>();
        // Drops the hook after one use; otherwise the second frame would create another "n".
        self.onUpdate = nullptr;
    };
    Take();
    world.Step(1.0f / 60);
    // The new object is created and enabled in the middle of the frame but gets no Late from it.
    EXPECT_EQ(Take(), (Events{"s:Update", "n:Create", "n:Enable", "s:Late"}));
    world.Step(1.0f / 60);
    // Start for "n" comes ahead of every Update in the frame, even that of the older "s".
    EXPECT_EQ(Take(), (Events{"n:Start", "s:Update", "n:Update", "s:Late", "n:Late"}));
}

TEST_F(Lifecycle, FindsComponentsDepthFirst) {
    GameObject& root = world.CreateGameObject("r");
    GameObject& a = world.CreateGameObject("a", &root.GetTransform());
    GameObject& a1 = world.CreateGameObject("a1", &a.GetTransform());
    GameObject& b = world.CreateGameObject("b", &root.GetTransform());
    // Components are added in the order b, a1, a, root, unlike the tree order, so the expected r,
    // a, a1, b can only come from walking the tree.
    for (GameObject* object : {&b, &a1, &a, &root}) {
        object->AddComponent<Probe>();
    }
    // Hides a1 along with a, so the search without inactive objects finds just r and b.
    a.SetActive(false);
    auto names = [](const std::vector<Probe*>& probes) {
        Events out;
        for (Probe* p : probes) {
            out.push_back(p->GetGameObject().Name());
        }
        return out;
    };
    EXPECT_EQ(names(root.GetComponentsInChildren<Probe>(true)), (Events{"r", "a", "a1", "b"}));
    EXPECT_EQ(names(root.GetComponentsInChildren<Probe>(false)), (Events{"r", "b"}));
    EXPECT_EQ(world.FindFirst<Probe>(), root.GetComponent<Probe>());
}

TEST(SceneLoad, KeepsSurvivorsAndDropsTheRestAtTheEndOfTheFrame) {
    topple::test::TempFolder folder;
    folder.Write("scenes/Next.json", R"({"objects": [{"name": "fresh"}]})");
    World world(engine::WorldSettings{.contentDir = folder.Path()});
    GameObject& keeper = world.CreateGameObject("keep");
    // Only the keeper is marked; its child must survive along with it.
    world.SurviveSceneLoads(keeper);
    engine::Handle<GameObject> keptChild(world.CreateGameObject("kid", &keeper.GetTransform()));
    engine::Handle<GameObject> dropped(world.CreateGameObject("drop"));
    engine::Handle<GameObject> droppedChild(world.CreateGameObject("child", &dropped->GetTransform()));

    world.LoadScene("Next");
    // LoadScene only files the request, so the old objects live until the step below ends.
    EXPECT_TRUE(dropped);
    world.Step(1.0f / 60);
    EXPECT_FALSE(dropped);
    EXPECT_FALSE(droppedChild);
    EXPECT_TRUE(keptChild);
    std::vector<std::string> roots;
    for (GameObject* root : world.RootObjects()) {
        roots.push_back(root->Name());
    }
    // Survivors stay ahead of the objects from the loaded file, which is why back() below gives
    // "fresh".
    EXPECT_EQ(roots, (std::vector<std::string>{"keep", "fresh"}));

    // A load asked for in the middle of a frame waits for the frame's end.
    engine::Handle<GameObject> fresh(world.RootObjects().back());
    Probe& loader = world.CreateGameObject("loader").AddComponent<Probe>();
    world.Step(1.0f / 60);
    // Called during a frame, LoadSceneNow reports success while the swap is still to come. The
    // loader is not a survivor, so it goes too, and the two roots left are "keep" and a new
    // "fresh".
    loader.onUpdate = [&](Probe&) { EXPECT_TRUE(world.LoadSceneNow("Next")); };
    world.Step(1.0f / 60);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(world.RootObjects().size(), 2u);

    // A scene that cannot be read leaves the current one in place.
    engine::LogCapture log;
    world.LoadScene("Missing");
    world.Step(1.0f / 60);
    EXPECT_EQ(world.RootObjects().size(), 2u);
    EXPECT_EQ(world.SceneName(), "Next");
    // The one failed load is expected to log two errors.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

} // namespace
