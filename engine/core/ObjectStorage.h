#pragma once
// ObjectStorage: the memory of game objects and components, recycled by size.
//
// A battle makes and destroys shots and effects all the time; each is a few objects of the same few sizes.
// Freed blocks wait on a free list of their size and are handed to the next object of that size, so a
// steady stream of creations and destructions stops reaching the heap once the lists are warm. New blocks
// come in chunks sized from the blocks a size already has, so a population still growing reaches the heap
// once per quarter of growth. The memory is kept for the process's life (bounded by about 5/4 of the most
// objects alive at once). Every object is still constructed and destroyed as usual: only where it lives is
// reused. Under AddressSanitizer a free block is poisoned, so a use after destruction is still reported.
#include <cstddef>

namespace engine {

class ObjectStorage {
 public:
  // Blocks up to this size are recycled; larger ones come from the heap each time.
  static constexpr std::size_t kLargestRecycled = 2048;

  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
  // Blocks waiting for reuse, over every size (for tests).
  static std::size_t FreeBlockCount();
};

}  // namespace engine
