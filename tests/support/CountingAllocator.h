// A global allocator that can count, linked into the test programs whose tests show that a path
// makes no heap allocation once warm. One program can replace operator new only once.
#pragma once

#include <functional>

namespace topple::test {

// Runs `action` and returns how many heap allocations were made meanwhile.
int AllocationsDuring(const std::function<void()>& action);
// Counts an allocation made past operator new (through a library's own allocation hook), if counting.
void NoteAllocation();

} // namespace topple::test
