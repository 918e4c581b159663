// Counts the heap allocations of a piece of work; this test program replaces the global allocator.
#pragma once

#include <utility>

namespace topple::test {

void StartCountingAllocations();
// Stops counting and returns how many allocations were made since the start.
int StopCountingAllocations();

template <class F>
int AllocationsDuring(F&& work) {
    StartCountingAllocations();
    std::forward<F>(work)();
    return StopCountingAllocations();
}

} // namespace topple::test
