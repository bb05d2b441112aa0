#pragma once
// Counts the program's heap allocations (every operator new), so benchmarks can report allocations per
// frame beside their time.
#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench
