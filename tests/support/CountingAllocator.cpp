// Replaces operator new of the programs it is linked into with one that counts while asked to.
#include "tests/support/CountingAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Both are constant-initialised, so operator new can use them even while other static objects are
// being built.
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};

// Returns null on failure and leaves the choice between throwing and returning null to the
// callers. A size of 0 becomes 1, because malloc(0) may return null, which would pass for a
// failure.
void* Allocate(std::size_t size, std::size_t alignment = 0) {
    topple::test::NoteAllocation();
    void* memory = nullptr;
    // malloc aligns only up to max_align_t. Memory from posix_memalign can go to free as well, so
    // each delete below works for both.
    if (alignment > alignof(std::max_align_t)) {
        if (::posix_memalign(&memory, alignment, size == 0 ? 1 : size) != 0) {
            memory = nullptr;
        }
    } else {
        memory = std::malloc(size == 0 ? 1 : size);
    }
    return memory;
}
void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    if (void* memory = Allocate(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
// Skips AllocateOrThrow, since the nothrow form must report failure as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

namespace topple::test {

// The counter is shared by the whole program: allocations on other threads count too, and a call
// made inside `action` would set it back to 0, so calls are not to be nested.
int AllocationsDuring(const std::function<void()>& action) {
    g_allocations = 0;
    g_counting = true;
    action();
    g_counting = false;
    return g_allocations;
}

void NoteAllocation() {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace topple::test
