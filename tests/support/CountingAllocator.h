// A global allocator that counts each thread's heap allocations, linked into the programs that show
// or measure that a path makes none: the engine, framework and game tests, and the benchmarks. One
// program can replace operator new only once.
#pragma once

#include <cstdint>
#include <functional>

namespace topple::test {

// The heap allocations this thread has made since the program started.
std::uint64_t AllocationCount();
// Runs `action` and returns how many heap allocations this thread made meanwhile.
int AllocationsDuring(const std::function<void()>& action);
// Counts an allocation made past operator new (through a library's own allocation hook).
void NoteAllocation();

} // namespace topple::test
