// Counts heap allocations made through operator new, so benchmarks can report them per item.
#pragma once

#include <cstdint>

namespace bench {

// Allocations made on this thread since the program started.
std::uint64_t AllocationCount();

} // namespace bench
