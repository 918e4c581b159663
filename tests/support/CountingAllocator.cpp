// Replaces operator new of the programs it is linked into with one that counts.
#include "tests/support/CountingAllocator.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Per thread, so that counting costs no more than an increment.
thread_local std::uint64_t t_allocations = 0;

// Counts the request before trying it, so a failed one counts too, and returns null on failure.
// Each caller decides whether that becomes an exception.
void* Allocate(std::size_t size, std::size_t alignment = 0) {
    topple::test::NoteAllocation();
    void* memory = nullptr;
    // malloc already aligns for max_align_t, so only stricter alignments, and never the default 0,
    // need posix_memalign. A size of 0 becomes 1 because operator new must not return null for it.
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
// The nothrow forms pass the null on instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
// Memory from malloc and from posix_memalign is both released by free, so every form of delete can
// do the same.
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

std::uint64_t AllocationCount() {
    return t_allocations;
}

// The std::function is built before the first reading, so what its own construction allocates is
// left out. Work that the action hands to other threads is not seen either.
int AllocationsDuring(const std::function<void()>& action) {
    const std::uint64_t before = t_allocations;
    action();
    return static_cast<int>(t_allocations - before);
}

// Allocate above counts through this too, so both kinds of allocation share one total.
void NoteAllocation() {
    ++t_allocations;
}

} // namespace topple::test
