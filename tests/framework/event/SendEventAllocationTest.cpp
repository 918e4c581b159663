// Counts heap allocations made by dispatches once the listeners are in place, and by the bus's
// registrations once its lists have grown.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/Singleton.h"
#include "framework/event/EventListener.h"
#include "framework/event/EventManager.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

namespace {

using topple::test::AllocationsDuring;
using Zor::Event::EventListener;
using Zor::Event::EventManager;
using Zor::Event::EventResult;

// Runs the same dispatches over several listener counts, with and without an answer and a
// subclass, and expects the measured part not to touch the heap.
TEST(SendEventAllocations, NoneOnceTheListenersAreRegistered) {
    // A subclass is reached through its OnEvent, the plain listener through its entry.
    struct Subclass : EventListener {};
    struct Case {
        int listeners;
        bool answerAtLast;
        bool subclass;
    };
    for (const Case& c : {Case{1, false, false}, Case{3, false, false}, Case{10, false, false},
                          Case{3, true, false}, Case{3, true, true}}) {
        engine::World world;
        engine::LogCapture log;
        EventManager& bus = Zor::Singleton<EventManager>::Instance();
        int calls = 0;
        std::vector<std::unique_ptr<EventListener>> listeners;
        for (int i = 0; i < c.listeners; ++i) {
            // Priorities rise with i, so listener 0 is called last.
            const bool answer = c.answerAtLast && i == 0;
            auto& listener = listeners.emplace_back(c.subclass ? std::make_unique<Subclass>()
                                                               : std::make_unique<EventListener>());
            listener->ListenForEvent(
                1,
                [&calls, answer](const std::any&) -> std::optional<EventResult> {
                    ++calls;
                    return answer ? std::optional<EventResult>(EventResult(true)) : std::nullopt;
                },
                false, i);
        }
        bool answered = false;
        // Creating and registering the listeners allocates, so that happens before the measurement
        // starts.
        const int allocations = AllocationsDuring([&] {
            for (int round = 0; round < 100; ++round) {
                // Each round sends without a payload, with a bool payload, and to an id nobody
                // listens for.
                answered = bus.SendEvent(1).has_value();
                bus.SendEvent(1, true);
                bus.SendEvent(2);
            }
        });
        EXPECT_EQ(allocations, 0) << c.listeners << " listeners, subclass " << c.subclass;
        // Two sends of id 1 in each of 100 rounds make 200 calls per listener, so 600 for three.
        // An answer does not lower this, because the answering listener has the lowest priority.
        EXPECT_EQ(calls, 200 * c.listeners);
        EXPECT_EQ(answered, c.answerAtLast);
    }
}

// Fifty listeners coming and going, as widgets do when enabled and disabled.
TEST(SendEventAllocations, NoneForRegistrationsOnceTheListsHaveGrown) {
    // Implements the interface directly, so the measurement covers the bus's own lists and not an
    // EventListener's table or callbacks.
    struct Quiet : Zor::Event::IEventListener {
        std::optional<EventResult> OnEvent(int, const std::any&) override { return std::nullopt; }
    };
    engine::World world;
    engine::LogCapture log;
    EventManager& bus = Zor::Singleton<EventManager>::Instance();
    // Sized once and not resized later, so the elements keep their addresses while they are
    // registered.
    std::vector<Quiet> listeners(50);
    auto round = [&] {
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            // Priorities run 0, 1, 2, 0 and so on, so later registrations often belong ahead of
            // earlier ones and not at the end.
            bus.RegisterListener(1, listeners[i], static_cast<int>(i % 3));
        }
        bus.SendEvent(1);
        for (Quiet& listener : listeners) {
            bus.RemoveListener(1, listener);
        }
    };
    // The first round lets the lists grow; the second must manage with that capacity.
    round();
    EXPECT_EQ(AllocationsDuring(round), 0);
    // A listener left behind by the first round would be logged as a duplicate in the second.
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0);
}

} // namespace
