#pragma once
// Where the coroutine frames of routines live. Frames of one size class are carved from chunks in the order
// routines start, so the routines of a wave of units that resume together sit side by side in memory; a
// finished routine's frame goes on its class's free list and is handed to the next routine of that size.
// Chunks are kept for the life of the process (the frames of a steady population cost no allocation).
// Frames larger than the biggest class come from the global heap.
#include <cstddef>

namespace engine {

class RoutineFramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* frame, std::size_t size) noexcept;
  // Frames of this size waiting on their free list.
  static std::size_t FreeCount(std::size_t size);
};

}  // namespace engine
