#include "engine/core/ObjectStorage.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SATCHEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SATCHEL_ASAN 1
#endif
#endif

#ifdef SATCHEL_ASAN
#include <sanitizer/asan_interface.h>
#define SATCHEL_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define SATCHEL_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define SATCHEL_POISON(block, size) ((void)(block), (void)(size))
#define SATCHEL_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace engine {
namespace {

constexpr std::size_t kGranule = 16;  // what operator new guarantees, and the step between sizes
constexpr std::size_t kClassCount = ObjectStorage::kLargestRecycled / kGranule;

// The free blocks of each size, listed outside the blocks: a free block is poisoned whole, and the leak
// checker still sees every block referenced from a list.
struct FreeLists {
  std::array<std::vector<void*>, kClassCount> blocks;
  std::size_t count = 0;
};

// Objects are made and destroyed on the main thread, as the scene runs. Never destroyed, so objects that
// die during the program's exit still find it.
FreeLists& Lists() {
  static auto* lists = new FreeLists();
  return *lists;
}

std::size_t ClassOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

std::size_t ClassSize(std::size_t sizeClass) {
  return (sizeClass + 1) * kGranule;
}

}  // namespace

void* ObjectStorage::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargestRecycled) return ::operator new(size);
  const std::size_t sizeClass = ClassOf(size);
  FreeLists& lists = Lists();
  std::vector<void*>& free = lists.blocks[sizeClass];
  if (free.empty()) return ::operator new(ClassSize(sizeClass));
  void* block = free.back();
  free.pop_back();
  --lists.count;
  SATCHEL_UNPOISON(block, ClassSize(sizeClass));
  return block;
}

void ObjectStorage::Free(void* memory, std::size_t size) noexcept {
  if (memory == nullptr) return;
  if (size == 0) size = 1;
  if (size > kLargestRecycled) {
    ::operator delete(memory);
    return;
  }
  const std::size_t sizeClass = ClassOf(size);
  FreeLists& lists = Lists();
  try {
    lists.blocks[sizeClass].push_back(memory);
  } catch (const std::bad_alloc&) {
    ::operator delete(memory);  // no room to list it: it simply is not reused
    return;
  }
  ++lists.count;
  SATCHEL_POISON(memory, ClassSize(sizeClass));
}

std::size_t ObjectStorage::FreeBlockCount() {
  return Lists().count;
}

}  // namespace engine
