#include "engine/core/ObjectStorage.h"

#include <array>
#include <new>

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

struct FreeBlock {
  FreeBlock* next;
};

struct FreeLists {
  std::array<FreeBlock*, kClassCount> heads{};
  std::size_t count = 0;
};

// Objects are made and destroyed on the main thread; the lists are still per thread so that a helper
// thread's objects can never race with the main thread's.
FreeLists& Lists() {
  thread_local FreeLists lists;
  return lists;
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
  FreeBlock* block = lists.heads[sizeClass];
  if (block == nullptr) return ::operator new(ClassSize(sizeClass));
  SATCHEL_UNPOISON(block, ClassSize(sizeClass));
  lists.heads[sizeClass] = block->next;
  --lists.count;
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
  auto* block = static_cast<FreeBlock*>(memory);
  block->next = lists.heads[sizeClass];
  lists.heads[sizeClass] = block;
  ++lists.count;
  SATCHEL_POISON(block, ClassSize(sizeClass));
}

std::size_t ObjectStorage::FreeBlockCount() {
  return Lists().count;
}

}  // namespace engine
