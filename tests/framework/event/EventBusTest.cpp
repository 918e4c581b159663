/*
 * Drives the event bus end to end with real listeners and checks who is called, in what order and
 * with which result. Most callbacks append a name to one shared list; a test sends an id and then
 * drains that list to compare it with the expected sequence. A callback that returns an empty
 * optional lets the dispatch go on, while one that returns a result ends it. The later tests
 * change the bus from inside a running dispatch by adding, replacing, removing or deleting
 * listeners, and send again to see what lasts.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/Singleton.h"
#include "framework/event/EventListener.h"
#include "framework/event/EventManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using Zor::Singleton;
using Zor::Event::EventListener;
using Zor::Event::EventManager;
using Zor::Event::EventResult;

constexpr int kId = 4;

class EventBus : public ::testing::Test {
protected:
    // A callback that records `name` and answers with `answer` when one is given.
    EventListener::EventCallback Record(std::string name, std::optional<int> answer = std::nullopt) {
        // The name and answer are copied because the callback runs long after this call returns.
        // `this` is only borrowed, so a recording callback may not run once the fixture is gone.
        return [this, name, answer](const std::any&) -> std::optional<EventResult> {
            calls.push_back(name);
            return answer ? std::optional<EventResult>(EventResult(*answer)) : std::nullopt;
        };
    }
    // Each listener sits on the heap, so the returned reference stays valid when the vector grows.
    // It remains subscribed until the test destroys it or the fixture ends.
    EventListener& Listener(const std::string& name, int priority, std::optional<int> answer = std::nullopt) {
        auto& listener = listeners.emplace_back(std::make_unique<EventListener>());
        listener->ListenForEvent(kId, Record(name, answer), false, priority);
        return *listener;
    }
    EventManager& Bus() { return Singleton<EventManager>::Instance(); }
    // Leaves `calls` empty, so the next Take() shows only what later dispatches recorded.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    // Members are destroyed in reverse order, so the listeners go first, while the world and the
    // list their callbacks write to still exist.
    engine::World world;
    engine::LogCapture log;
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<EventListener>> listeners;
};

using Calls = std::vector<std::string>;

// Registered as low, high, mid but called by priority: 5 first, then 0, which answers 42. The
// listener at -3 is therefore not reached.
TEST_F(EventBus, HighestPriorityFirstAndTheFirstResultEndsTheDispatch) {
    Listener("low", -3);
    Listener("high", 5);
    Listener("mid", 0, 42);
    const auto result = Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"high", "mid"}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::any_cast<int>(result->Response()), 42);
}

TEST_F(EventBus, EqualPrioritiesKeepTheirRegistrationOrder) {
    Listener("a", 1);
    Listener("b", 1);
    // Registered third, yet it goes ahead of a and b. The later "c" has to land behind b, not
    // directly behind "top".
    Listener("top", 2);
    Listener("c", 1);
    EXPECT_FALSE(Bus().SendEvent(kId).has_value());
    EXPECT_EQ(Take(), (Calls{"top", "a", "b", "c"}));
}

TEST_F(EventBus, InactiveListenersAreSkippedUnlessTheyAskForCalls) {
    struct Case {
        bool active;
        bool callWhenInactive;
        bool called;
    };
    // Of the four combinations, only an inactive listener that did not ask for calls is skipped.
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true},
                          Case{true, true, true}}) {
        EventListener listener;
        listener.ListenForEvent(kId, Record("x"), c.callWhenInactive, 1);
        // With a lower priority than "x", this listener shows that skipping an inactive one does
        // not end the dispatch.
        EventListener& next = Listener("next", 0);
        listener.SetActive(c.active);
        Bus().SendEvent(kId);
        EXPECT_EQ(Take(), (c.called ? Calls{"x", "next"} : Calls{"next"}))
            << "active " << c.active << ", callWhenInactive " << c.callWhenInactive;
        // `listener` dies with each pass, but `next` is owned by the fixture and would be called
        // again in the following case.
        next.Destroy();
    }
}

TEST_F(EventBus, SecondListenKeepsTheFirstPriorityAndTakesTheNewCallback) {
    Listener("other", 5);
    EventListener& twice = Listener("first", 1);
    // Asks for priority 9, which would put it ahead of "other" at 5. The dispatch below still
    // calls "other" first, so the original priority 1 holds and only the callback changes.
    twice.ListenForEvent(kId, Record("second"), false, 9);
    // The duplicate is reported through the log and not thrown at the caller; the 4 in the text is
    // kId.
    EXPECT_EQ(log.Texts(LogLevel::Exception),
              std::vector<std::string>{"[EventManager] - RegisterListener(4): "
                                       "[EventManager] - Listener is already registered for this object."});
    Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"other", "second"}));
    EXPECT_STREQ(Zor::Event::DuplicateListenerError().what(),
                 "[EventManager] - Listener is already registered for this object.");
}

TEST_F(EventBus, DestroyLeavesEveryIdAndTheListenerCanSubscribeAgain) {
    EventListener listener;
    for (int id : {1, 2, 3}) {
        listener.ListenForEvent(id, Record("id" + std::to_string(id)));
    }
    // One call ends all three subscriptions, and the listener's own table agrees with the bus
    // afterwards.
    listener.Destroy();
    for (int id : {1, 2, 3}) {
        EXPECT_FALSE(Bus().SendEvent(id).has_value());
        EXPECT_FALSE(listener.IsListener(id));
    }
    EXPECT_TRUE(Take().empty());
    listener.ListenForEvent(2, Record("again"));
    EXPECT_TRUE(listener.IsListener(2));
    Bus().SendEvent(2);
    EXPECT_EQ(Take(), (Calls{"again"}));
}

TEST_F(EventBus, StopListeningTouchesOnlyThatId) {
    EventListener listener;
    listener.ListenForEvent(1, Record("one"));
    listener.ListenForEvent(2, Record("two"));
    listener.StopListenForEvent(1);
    // Id 7 was never subscribed; stopping it has to be harmless and leave id 2 in place.
    listener.StopListenForEvent(7);
    Bus().SendEvent(1);
    Bus().SendEvent(2);
    EXPECT_EQ(Take(), (Calls{"two"}));
    EXPECT_FALSE(listener.IsListener(1));
}

TEST_F(EventBus, IdsWithoutListenersGiveNoResult) {
    EXPECT_FALSE(Bus().SendEvent(99).has_value());
    EventListener& only = Listener("only", 0, 1);
    EXPECT_TRUE(Bus().SendEvent(kId).has_value());
    only.StopListenForEvent(kId);
    EXPECT_FALSE(Bus().SendEvent(kId).has_value());
    // Nobody has listened for id 123, so there is nothing to remove. The count below shows that
    // this is accepted without an error in the log.
    Bus().RemoveListener(123, only);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0);
}

TEST_F(EventBus, RegistrationsDuringADispatchTakeEffectFromTheNextOne) {
    EventListener late;
    EventListener& first = Listener("first", 1);
    // Listening again swaps the recording callback for this one and keeps priority 1. It also logs
    // the duplicate, which the Clear() below discards.
    first.ListenForEvent(kId, [&](const std::any&) -> std::optional<EventResult> {
        calls.push_back("first");
        // Without this check the second dispatch would register `late` again.
        if (!late.IsListener(kId)) {
            // Priority 0 places `late` behind the running listener, so order alone would let it be
            // called in this dispatch. That it is not shows that new entries wait for the next
            // one.
            late.ListenForEvent(kId, Record("late"), false, 0);
        }
        return std::nullopt;
    });
    log.Clear();
    Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"first"}));
    Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"first", "late"}));
}

TEST_F(EventBus, AListenerRemovedDuringADispatchIsStillCalledInIt) {
    EventListener& first = Listener("first", 1);
    EventListener& second = Listener("second", 0);
    first.ListenForEvent(kId, [&](const std::any&) -> std::optional<EventResult> {
        calls.push_back("first");
        // Goes straight to the bus instead of through the listener's StopListenForEvent. The
        // dispatch under way still calls "second"; the next one does not.
        Bus().RemoveListener(kId, second);
        return std::nullopt;
    });
    Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"first", "second"}));
    Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"first"}));
}

TEST_F(EventBus, AnEntryReplacedDuringADispatchAnswersWithTheNewCallback) {
    EventListener& first = Listener("first", 1);
    EventListener& second = Listener("old", 0);
    first.ListenForEvent(kId, [&](const std::any&) -> std::optional<EventResult> {
        calls.push_back("first");
        // Unlike a new registration, a replaced entry counts at once: "new" answers in the same
        // dispatch, and "old" is not called at all.
        second.ListenForEvent(kId, Record("new"));
        return std::nullopt;
    });
    Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"first", "new"}));
}

TEST_F(EventBus, AListenerDeletedDuringADispatchIsSkipped) {
    auto doomed = std::make_unique<EventListener>();
    doomed->ListenForEvent(kId, Record("doomed"), false, 0);
    EventListener& first = Listener("first", 1);
    first.ListenForEvent(kId, [&](const std::any&) -> std::optional<EventResult> {
        calls.push_back("first");
        // Deletes the listener whose turn comes next, at 0 between 1 and -1. The dispatch has to
        // step over it without touching the freed object and still reach "last".
        doomed.reset();
        return std::nullopt;
    });
    Listener("last", -1);
    Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"first", "last"}));
    Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"first", "last"}));
}

TEST_F(EventBus, ACallbackMayDeleteAListenerItHasJustChanged) {
    // What the callback does to the doomed listener before deleting it.
    enum class Before { Nothing, StopListening, Relisten };
    // Covers six combinations: the doomed listener deletes itself from its own callback, or
    // "first" deletes it before its turn, each after one of the three prior changes.
    for (const bool self : {true, false}) {
        for (const Before before : {Before::Nothing, Before::StopListening, Before::Relisten}) {
            auto doomed = std::make_unique<EventListener>();
            auto state = std::make_shared<std::string>("kept");
            EventListener::EventCallback deleting = [&,
                                                     state](const std::any&) -> std::optional<EventResult> {
                // When "first" holds this callback, it runs again in the second dispatch, where
                // the listener is already gone and nothing is recorded.
                if (!doomed) {
                    return std::nullopt;
                }
                if (before == Before::StopListening) {
                    doomed->StopListenForEvent(kId);
                } else if (before == Before::Relisten) {
                    doomed->ListenForEvent(kId, Record("relistened"));
                }
                doomed.reset();
                // Reads the capture after the listener was deleted. When that listener owned this
                // callback, the read works only if the callable is kept alive until it returns.
                calls.push_back(*state);
                return std::nullopt;
            };
            // Drops the test's own reference, so the string lives exactly as long as the callback
            // that captured it.
            state.reset();
            EventListener& first = Listener("first", 2);
            if (self) {
                doomed->ListenForEvent(kId, std::move(deleting), false, 1);
            } else {
                doomed->ListenForEvent(kId, Record("doomed"), false, 1);
                // Replaces the callback that records "first", which is why that name is absent
                // from the expected calls of this variant.
                first.ListenForEvent(kId, std::move(deleting));
            }
            EventListener& last = Listener("last", 0);
            Bus().SendEvent(kId);
            EXPECT_EQ(Take(), self ? (Calls{"first", "kept", "last"}) : (Calls{"kept", "last"}))
                << self << " " << static_cast<int>(before);
            Bus().SendEvent(kId);
            EXPECT_EQ(Take(), self ? (Calls{"first", "last"}) : Calls{"last"});
            first.Destroy();
            last.Destroy();
        }
    }
}

TEST_F(EventBus, ACallbackMayEndItsOwnSubscription) {
    EventListener listener;
    auto state = std::make_shared<std::string>("kept");
    listener.ListenForEvent(kId, [&, state](const std::any&) -> std::optional<EventResult> {
        // Ends the subscription whose callback is running; the captured `state` must still be
        // readable on the next line. The second dispatch then finds nobody, so "kept" appears
        // once.
        listener.Destroy();
        calls.push_back(*state);
        return std::nullopt;
    });
    state.reset();
    Bus().SendEvent(kId);
    Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"kept"}));
}

TEST_F(EventBus, AFailureInACallbackReachesTheSenderAndStopsTheDispatch) {
    EventListener& thrower = Listener("thrower", 1);
    // Takes the place of the recording callback, so `calls` stays empty unless "after" is wrongly
    // reached.
    thrower.ListenForEvent(
        kId, [](const std::any&) -> std::optional<EventResult> { throw std::runtime_error("boom"); });
    Listener("after", 0);
    EXPECT_THROW(Bus().SendEvent(kId), std::runtime_error);
    EXPECT_TRUE(Take().empty());
    thrower.Destroy();
    // The exception must not leave the bus stuck: with the thrower gone, the next dispatch runs
    // normally.
    Bus().SendEvent(kId);
    EXPECT_EQ(Take(), (Calls{"after"}));
}

TEST_F(EventBus, ThePayloadReachesEveryCallbackUnchanged) {
    std::vector<bool> seen;
    for (int i = 0; i < 2; ++i) {
        auto& listener = listeners.emplace_back(std::make_unique<EventListener>());
        listener->ListenForEvent(kId, [&](const std::any& data) -> std::optional<EventResult> {
            // The cast throws if the payload has another type, so this checks the type as well as
            // the value.
            seen.push_back(std::any_cast<bool>(data));
            return std::nullopt;
        });
    }
    Bus().SendEvent(kId, false);
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

// A subclass sees every call, and what it does to its table is what the bus goes by.
TEST_F(EventBus, OnEventIsTheSubclassesAndItsTableTheTruth) {
    struct Filtering : EventListener {
        std::vector<std::string>* seen = nullptr;
        std::optional<EventResult> OnEvent(int eventName, const std::any& eventData) override {
            seen->push_back("seen " + std::to_string(eventName));
            return EventListener::OnEvent(eventName, eventData);
        }
        // Erases the entry from the listener's own table without telling the bus.
        void Forget(int eventName) { m_eventListeners.erase(eventName); }
    };
    Filtering listener;
    listener.seen = &calls;
    listener.ListenForEvent(kId, Record("kept"));
    listener.ListenForEvent(5, Record("erased"));
    listener.Forget(5);
    Bus().SendEvent(kId);
    Bus().SendEvent(5);
    // The bus still delivers id 5 to OnEvent, but the base class finds no callback in the table,
    // so "erased" is missing.
    EXPECT_EQ(Take(), (Calls{"seen 4", "kept", "seen 5"}));
    listener.Destroy();
    Bus().SendEvent(kId);
    Bus().SendEvent(5);
    // Destroy() goes by the table: id 4 was still listed and leaves the bus, while the erased id 5
    // stays registered and is delivered again.
    EXPECT_EQ(Take(), Calls{"seen 5"});
}

// The listener leaves the bus it registered with, not the current world's.
TEST_F(EventBus, AListenerDeletedUnderAnotherWorldLeavesItsOwnBus) {
    auto listener = std::make_unique<EventListener>();
    listener->ListenForEvent(kId, Record("gone"));
    // Fetched before the second world exists, because Bus() looks the singleton up anew on each
    // call.
    EventManager& bus = Bus();
    {
        engine::World newer;
        listener.reset();
    }
    EXPECT_FALSE(bus.SendEvent(kId).has_value());
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventBus, EveryWriteOfActiveIsAnnouncedFromConstructionOn) {
    struct Counting : EventListener {
        std::vector<bool> seen;
        // Reads Active() inside the hook, so the recorded values show that the new state is stored
        // before it is announced.
        void OnActiveChanged() override { seen.push_back(Active()); }
    };
    // A virtual call made in the base constructor would not reach this override, so the first
    // `true` has to be announced after the object is complete.
    auto listener = Zor::Event::MakeListener<Counting>();
    EXPECT_EQ(listener->seen, std::vector<bool>{true});
    // Writing the value it already has is announced too: one entry from construction and three
    // from the writes give true, true, false, false.
    listener->SetActive(true);
    listener->SetActive(false);
    listener->SetActive(false);
    EXPECT_EQ(listener->seen, (std::vector<bool>{true, true, false, false}));
}

} // namespace
