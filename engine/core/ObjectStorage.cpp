#include "engine/core/ObjectStorage.h"

#include <algorithm>
#include <array>
#include <cstddef>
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
constexpr std::size_t kLeastBlocksPerChunk = 64;
constexpr std::size_t kGrowthDivisor = 4;  // a new chunk holds a quarter of the blocks made so far

// Chunks link to each other, so the whole store stays reachable from here for the leak checker.
struct Chunk {
  Chunk* previous;
};
constexpr std::size_t kChunkHeader = (sizeof(Chunk) + kGranule - 1) / kGranule * kGranule;

// The blocks of one size. Freed blocks are listed outside the blocks, so a free block is poisoned whole.
struct SizeClass {
  std::vector<void*> free;
  std::byte* next = nullptr;  // the untouched rest of the newest chunk
  std::byte* end = nullptr;
  std::size_t made = 0;  // blocks in this size's chunks
};

struct FreeLists {
  std::array<SizeClass, kClassCount> classes;
  Chunk* newestChunk = nullptr;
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

// A size runs out of blocks when more of its objects live at once than ever before. The heap is asked for a
// chunk of them in one go, sized from how many the size already has, so a population that creeps up to new
// highs (the shots and effects of a fight that is still filling its fronts) reaches the heap once per quarter
// of growth instead of for every new object. The free list gets room for every block at the same time: a
// block given back never makes the list grow.
void AddChunk(FreeLists& lists, SizeClass& sizeClass, std::size_t blockSize) {
  const std::size_t blocks = std::max(kLeastBlocksPerChunk, sizeClass.made / kGrowthDivisor);
  const std::size_t bytes = blocks * blockSize;
  sizeClass.free.reserve(sizeClass.made + blocks);
  auto* chunk = static_cast<Chunk*>(::operator new(kChunkHeader + bytes));
  chunk->previous = lists.newestChunk;
  lists.newestChunk = chunk;
  sizeClass.next = reinterpret_cast<std::byte*>(chunk) + kChunkHeader;
  sizeClass.end = sizeClass.next + bytes;
  sizeClass.made += blocks;
  SATCHEL_POISON(sizeClass.next, bytes);
}

}  // namespace

void* ObjectStorage::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargestRecycled) return ::operator new(size);
  const std::size_t index = ClassOf(size);
  const std::size_t blockSize = ClassSize(index);
  FreeLists& lists = Lists();
  SizeClass& sizeClass = lists.classes[index];
  void* block = nullptr;
  if (!sizeClass.free.empty()) {
    block = sizeClass.free.back();
    sizeClass.free.pop_back();
    --lists.count;
  } else {
    if (sizeClass.next == sizeClass.end) AddChunk(lists, sizeClass, blockSize);
    block = sizeClass.next;
    sizeClass.next += blockSize;
  }
  SATCHEL_UNPOISON(block, blockSize);
  return block;
}

void ObjectStorage::Free(void* memory, std::size_t size) noexcept {
  if (memory == nullptr) return;
  if (size == 0) size = 1;
  if (size > kLargestRecycled) {
    ::operator delete(memory);
    return;
  }
  const std::size_t index = ClassOf(size);
  FreeLists& lists = Lists();
  // Never past its capacity: the list has room for every block of its size (AddChunk).
  lists.classes[index].free.push_back(memory);
  ++lists.count;
  SATCHEL_POISON(memory, ClassSize(index));
}

std::size_t ObjectStorage::FreeBlockCount() {
  return Lists().count;
}

}  // namespace engine
