/*
 * Checks the two layers of the state machine: a state manager that holds one current state, and
 * the task manager of each state, which shows, hides and updates tasks by sub-state bits. Test
 * tasks and states write each call into one shared list, and the tests compare that list with the
 * expected order. Much of the weight is on re-entrancy: tasks that add tasks, change the
 * sub-state, destroy their manager or replace their own state while being called. The last test
 * drives the whole chain from an engine component.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/core/BaseEngine.h"
#include "framework/core/Singleton.h"
#include "framework/core/State.h"
#include "framework/core/StateManager.h"
#include "framework/core/Task.h"
#include "framework/core/TaskManager.h"
#include "framework/event/EventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Zor::Event::MakeListener;
using Zor::StateManagement::State;
using Zor::StateManagement::StateManager;
using Zor::StateManagement::Task;
using Zor::StateManagement::TaskManager;

using Calls = std::vector<std::string>;
// Shared by all tests and not tied to a fixture's lifetime, so both fixtures clear it in SetUp.
Calls g_calls;

// Returns the calls and empties the list, so each expectation covers only what happened since the
// last one.
Calls Take() {
    return std::exchange(g_calls, {});
}

// Records "name+" and "name-" for shows and hides, "name:u" for updates.
class Probe : public Task {
public:
    explicit Probe(std::string name) : m_name(std::move(name)) {}
    // Optional hooks, run after the call is recorded, so whatever a hook sets off appears later in
    // the list than the call itself.
    std::function<void(Probe&, bool)> onShow;
    std::function<void(Probe&)> onUpdate;
    bool destroyed = false;

    void Show(bool show) override {
        g_calls.push_back(m_name + (show ? "+" : "-"));
        if (onShow) {
            onShow(*this, show);
        }
    }
    void Update(float) override {
        g_calls.push_back(m_name + ":u");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    // Leaves a flag instead of an entry in the call list, so lists that include a destroyed task
    // do not mention it.
    void Destroy() override {
        destroyed = true;
        Task::Destroy();
    }

private:
    std::string m_name;
};

class Plain : public State {
public:
    explicit Plain(Zor::StateManagement::StateManager& manager, std::string name = "state")
        : State(manager), m_name(std::move(name)) {}
    std::function<void()> onDestroy;
    // The hook runs before the base class tears the state down, which lets a test look at the
    // manager in the middle of a change.
    void Destroy() override {
        g_calls.push_back(m_name + ":destroy");
        if (onDestroy) {
            onDestroy();
        }
        State::Destroy();
    }

private:
    std::string m_name;
};

class TaskMachine : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Adds a probe and forgets its construction-time show.
    Probe& Add(const std::string& name, std::int64_t mask) {
        auto probe = MakeListener<Probe>(name);
        // Ownership moves to the manager but the object stays where it is, so the reference
        // remains valid.
        Probe& ref = *probe;
        tasks.AddTask(std::move(probe), mask);
        // Drops everything recorded so far, not just the show, so calls still to be checked must
        // be taken before Add.
        Take();
        return ref;
    }

    // The world comes first and goes last, and the task manager points at the state manager
    // declared before it.
    engine::World world;
    engine::LogCapture log;
    StateManager states;
    TaskManager tasks{&states};
};

TEST_F(TaskMachine, SubStateIdsAreSingleBitsOfASixtyFourBitMask) {
    EXPECT_EQ(tasks.AllStates(), 0);
    EXPECT_EQ(tasks.CreateState(), 1);
    EXPECT_EQ(tasks.CreateState(), 2);
    EXPECT_EQ(tasks.CreateState(), 4);
    EXPECT_EQ(tasks.AllStates(), 7);
    std::set<std::int64_t> ids{1, 2, 4};
    // Three ids exist already, so the loop makes bits 3 to 63. Bit 63 is the sign bit and makes
    // the id negative, hence the unsigned comparison.
    for (int i = 3; i < 64; ++i) {
        const std::int64_t id = tasks.CreateState();
        EXPECT_EQ(static_cast<std::uint64_t>(id), std::uint64_t{1} << i);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 64u);
    // All 64 bits set read as -1 in a signed integer. Zero then stands for "no id", as no
    // sub-state has it.
    EXPECT_EQ(tasks.AllStates(), -1);
    EXPECT_EQ(tasks.CreateState(), 0);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              Calls{"[TaskManager] - All 64 sub-states are taken; no new one is made."});
    // Destroy also frees the ids, so counting starts at 1 again.
    tasks.Destroy();
    EXPECT_EQ(tasks.CreateState(), 1);
}

TEST_F(TaskMachine, ContainStateNeedsEveryBitOfTheId) {
    struct Case {
        std::int64_t flags;
        std::int64_t id;
        bool contained;
    };
    // The id may hold several bits and all must be present: 4 lacks the 1 in 5, so the answer is
    // false. An id of 0 asks for nothing and is always contained.
    for (const Case& c : {Case{7, 2, true}, Case{5, 5, true}, Case{5, 2, false}, Case{4, 5, false},
                          Case{0, 0, true}, Case{-1, INT64_MIN, true}, Case{INT64_MAX, INT64_MIN, false}}) {
        EXPECT_EQ(TaskManager::ContainState(c.flags, c.id), c.contained) << c.flags << " " << c.id;
    }
}

TEST_F(TaskMachine, ANewTaskIsShownOnceBeforeItJoinsAManager) {
    auto probe = MakeListener<Probe>("t");
    // The show comes from MakeListener, not from AddTask, which adds no call of its own.
    EXPECT_EQ(Take(), Calls{"t+"});
    EXPECT_TRUE(probe->Active());
    EXPECT_EQ(probe->TaskManager, nullptr);
    Probe& ref = *probe;
    tasks.AddTask(std::move(probe), 1);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(ref.TaskManager, &tasks);
    EXPECT_EQ(ref.StateManager(), &states);
}

TEST_F(TaskMachine, EveryTaskGetsOneShowPerChangeAndHidesComeFirst) {
    const std::int64_t a = tasks.CreateState();
    const std::int64_t b = tasks.CreateState();
    Add("inB", b);
    Add("inA", a);
    Add("both", a | b);
    tasks.ChangeState(a);
    EXPECT_EQ(Take(), (Calls{"inB-", "inA+", "both+"}));
    // Asking for the current sub-state again is not skipped: every task gets its call once more.
    tasks.ChangeState(a);
    EXPECT_EQ(Take(), (Calls{"inB-", "inA+", "both+"}));
    // "inA" was added after "inB" but its hide comes first, so hides and shows are separate
    // passes, each in the order of adding.
    tasks.ChangeState(b);
    EXPECT_EQ(Take(), (Calls{"inA-", "inB+", "both+"}));
    EXPECT_EQ(tasks.CurrentState(), b);
    // Every mask contains 0, so changing to 0 shows all tasks instead of hiding them.
    tasks.ChangeState(0);
    EXPECT_EQ(Take(), (Calls{"inB+", "inA+", "both+"}));
}

TEST_F(TaskMachine, OnlyActiveTasksAreUpdatedInTheOrderTheyWereAdded) {
    const std::int64_t a = tasks.CreateState();
    const std::int64_t b = tasks.CreateState();
    Add("x", a);
    Add("y", b);
    Add("z", a);
    // Tasks start out active, so "y" is left out of the update only because this change hides it.
    tasks.ChangeState(a);
    Take();
    tasks.Update(0.1f);
    EXPECT_EQ(Take(), (Calls{"x:u", "z:u"}));
}

TEST_F(TaskMachine, DestroyEmptiesTheListAndDetachesEveryTask) {
    Probe& probe = Add("t", 1);
    probe.ListenForEvent(3, [](const std::any&) { return std::optional<Zor::Event::EventResult>(); });
    // The probe is read after this call, so a destroyed task must not be freed on the spot.
    tasks.Destroy();
    EXPECT_TRUE(probe.destroyed);
    EXPECT_EQ(probe.TaskManager, nullptr);
    EXPECT_FALSE(probe.IsListener(3));
    EXPECT_TRUE(tasks.Tasks().empty());
    // With the list empty neither call reaches a task. The empty result also covers Destroy
    // itself, which sends no hides.
    tasks.ChangeState(1);
    tasks.Update(0.1f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TaskMachine, ATaskAddedDuringAChangeIsSetByIt) {
    const std::int64_t a = tasks.CreateState();
    const std::int64_t b = tasks.CreateState();
    Probe& first = Add("first", b);
    // The size check limits this to one added task. "late" is first shown by its construction,
    // then hidden by the running change because its mask lacks the new bit.
    first.onShow = [&](Probe&, bool show) {
        if (!show && tasks.Tasks().size() == 1) {
            tasks.AddTask(MakeListener<Probe>("late"), b);
        }
    };
    tasks.ChangeState(a);
    EXPECT_EQ(Take(), (Calls{"first-", "late+", "late-"}));
    tasks.Update(0.1f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TaskMachine, AChangeAskedForDuringAChangeTakesOver) {
    const std::int64_t a = tasks.CreateState();
    const std::int64_t b = tasks.CreateState();
    Probe& x = Add("x", a);
    Probe& y = Add("y", b);
    // Reacts to hides only. The inner change shows "x" again, and reacting to that too would never
    // end.
    x.onShow = [&](Probe&, bool show) {
        if (!show) {
            tasks.ChangeState(a);
        }
    };
    tasks.ChangeState(b);
    // The outer change hides "x", the inner one then hides "y" and shows "x", and the outer one
    // stops there; had it gone on, "y+" would follow.
    EXPECT_EQ(Take(), (Calls{"x-", "y-", "x+"}));
    EXPECT_EQ(tasks.CurrentState(), a);
    EXPECT_TRUE(x.Active());
    EXPECT_FALSE(y.Active());
}

TEST_F(TaskMachine, ADestroyDuringAnUpdateEndsThePass) {
    Probe& first = Add("first", 1);
    Add("second", 1);
    tasks.ChangeState(1);
    Take();
    // The task keeps running after its manager has let go of it, so it must find a null
    // TaskManager and still be alive. "second" gets no update.
    first.onUpdate = [&](Probe& self) {
        tasks.Destroy();
        g_calls.push_back(self.TaskManager == nullptr ? "detached" : "attached");
    };
    tasks.Update(0.1f);
    EXPECT_EQ(Take(), (Calls{"first:u", "detached"}));
    tasks.Update(0.1f);
    EXPECT_TRUE(Take().empty());
}

// Uses the state manager alone, since each state brings its own task manager.
class StateMachine : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    engine::World world;
    engine::LogCapture log;
    StateManager states;
};

TEST_F(StateMachine, TheOldStateIsDestroyedBeforeTheNewOneIsCurrent) {
    auto first = MakeListener<Plain>(states, "first");
    Plain* old = first.get();
    auto task = MakeListener<Probe>("t");
    Probe& probe = *task;
    old->TaskManager().AddTask(std::move(task), 1);
    old->ListenForEvent(5, [](const std::any&) { return std::optional<Zor::Event::EventResult>(); });
    states.ChangeState(std::move(first));
    EXPECT_EQ(states.CurrentState(), old);

    // Starts as the old state, so a null afterwards can only have been read by the hook: during
    // Destroy neither the old nor the new state is current.
    State* seen = old;
    old->onDestroy = [&] { seen = states.CurrentState(); };
    auto second = MakeListener<Plain>(states, "second");
    Plain* next = second.get();
    states.ChangeState(std::move(second));
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(states.CurrentState(), next);
    EXPECT_TRUE(probe.destroyed);
    // Destroying a state also ends its listening. The old pointer is still read here, so the state
    // must outlive the change.
    EXPECT_FALSE(old->IsListener(5));
    EXPECT_EQ(Take(), (Calls{"t+", "first:destroy"}));

    states.ChangeState(nullptr);
    EXPECT_EQ(states.CurrentState(), nullptr);
    EXPECT_EQ(Take(), Calls{"second:destroy"});
    // With no current state an update has nothing to do and must not fail.
    states.Update(0.1f);
}

TEST_F(StateMachine, PausingStopsUpdatesButNotChanges) {
    auto state = MakeListener<Plain>(states);
    TaskManager& tasks = state->TaskManager();
    const std::int64_t a = tasks.CreateState();
    const std::int64_t b = tasks.CreateState();
    tasks.AddTask(MakeListener<Probe>("t"), a);
    states.ChangeState(std::move(state));
    tasks.ChangeState(a);
    Take();
    // The pause holds back only updates that come through the state manager; a sub-state change
    // goes straight to the task manager and still hides the task.
    states.SetIsPause(true);
    states.Update(0.1f);
    tasks.ChangeState(b);
    EXPECT_EQ(Take(), Calls{"t-"});
    states.SetIsPause(false);
    tasks.ChangeState(a);
    states.Update(0.1f);
    EXPECT_EQ(Take(), (Calls{"t+", "t:u"}));
}

TEST_F(StateMachine, ARunningTaskMayReplaceItsOwnState) {
    // Runs the same replacement twice, once from inside an update pass and once from inside an
    // event handler.
    for (const bool fromEvent : {false, true}) {
        auto state = MakeListener<Plain>(states, "first");
        auto task = MakeListener<Probe>("t");
        Probe& probe = *task;
        state->TaskManager().AddTask(std::move(task), 1);
        // Must get no update once "t" has replaced the state, so "after:u" is missing from the
        // expected calls.
        state->TaskManager().AddTask(MakeListener<Probe>("after"), 1);
        state->TaskManager().ChangeState(1);
        states.ChangeState(std::move(state));
        // The task goes on using itself after the change, as callers do.
        auto replace = [&] {
            // Destroys the state that owns the calling task. The next line reads the probe, so its
            // memory has to last until the callback returns.
            states.ChangeState(MakeListener<Plain>(states, "second"));
            g_calls.push_back(probe.destroyed ? "destroyed" : "alive");
        };
        probe.onUpdate = [&](Probe&) { replace(); };
        probe.ListenForEvent(8, [&](const std::any&) {
            replace();
            return std::optional<Zor::Event::EventResult>();
        });
        Take();
        if (fromEvent) {
            Zor::Singleton<Zor::Event::EventManager>::Instance().SendEvent(8);
            EXPECT_EQ(Take(), (Calls{"first:destroy", "destroyed"}));
        } else {
            states.Update(0.1f);
            EXPECT_EQ(Take(), (Calls{"t:u", "first:destroy", "destroyed"}));
        }
        // Runs the new state once, then clears it so the next round starts without one.
        states.Update(0.1f);
        states.ChangeState(nullptr);
        Take();
    }
}

class Counter : public Zor::BaseEngine {
public:
    class Ticking : public State {
    public:
        Ticking(Zor::StateManagement::StateManager& manager, std::vector<float>& ticks)
            : State(manager), m_ticks(ticks) {}
        void Update(float deltaTime) override { m_ticks.push_back(deltaTime); }

    private:
        // Refers to the component's list, so the ticks can still be read whatever becomes of the
        // state.
        std::vector<float>& m_ticks;
    };

    std::vector<float> ticks;
    bool hadManager = false;

    // Notes whether the state manager already exists when Initialize runs, as subclasses may use
    // it from there on.
    void Initialize() override { hadManager = m_stateManager != nullptr; }
    void Start() { m_stateManager->ChangeState(MakeListener<Ticking>(*m_stateManager, ticks)); }
};

TEST_F(StateMachine, TheEngineComponentDrivesItsStatesWithScaledTime) {
    Counter& engine = world.CreateGameObject("engine").AddComponent<Counter>();
    EXPECT_TRUE(engine.hadManager);
    // No state is set before Start, so this step must record no tick.
    world.Step(0.1f);
    EXPECT_TRUE(engine.ticks.empty());
    engine.Start();
    // States get scaled time: a step of 0.1 at half speed reaches them as 0.05.
    engine::Time::SetTimeScale(0.5f);
    world.Step(0.1f);
    ASSERT_EQ(engine.ticks.size(), 1u);
    EXPECT_FLOAT_EQ(engine.ticks[0], 0.05f);
}

} // namespace
