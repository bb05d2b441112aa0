#include "engine/core/RoutineFramePool.h"

#include <algorithm>
#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A frame on a free list is poisoned (but for its link), so a dangling handle still trips the sanitizer.
#define SATCHEL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define SATCHEL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define SATCHEL_POISON(address, size) ((void)(address), (void)(size))
#define SATCHEL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace engine {
namespace {

constexpr std::size_t kGranule = alignof(std::max_align_t);
constexpr std::size_t kClassCount = 32;  // frames up to 32 granules (512 bytes) are pooled
constexpr std::size_t kLeastFramesPerChunk = 64;
constexpr std::size_t kGrowthDivisor = 4;  // past the first chunks, a chunk holds a quarter of those made

struct FreeFrame {
  FreeFrame* next;
};

// Chunks link to each other, so the whole pool stays reachable from here for the leak checker.
struct Chunk {
  Chunk* previous;
};
constexpr std::size_t kChunkHeader = (sizeof(Chunk) + kGranule - 1) / kGranule * kGranule;

struct SizeClass {
  FreeFrame* free = nullptr;
  std::byte* next = nullptr;  // the untouched rest of the newest chunk
  std::byte* end = nullptr;
  std::size_t freeCount = 0;
  std::size_t made = 0;  // frames in this size's chunks
};

constinit std::array<SizeClass, kClassCount> classes{};
constinit Chunk* newestChunk = nullptr;

std::size_t ClassIndex(std::size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

// Sized from the frames the size already has, so routines that creep up to new highs (one per shot in
// flight in a fight still filling its fronts) reach the heap once per quarter of growth.
void AddChunk(SizeClass& sizeClass, std::size_t frameSize) {
  const std::size_t frames = std::max(kLeastFramesPerChunk, sizeClass.made / kGrowthDivisor);
  sizeClass.made += frames;
  const std::size_t bytes = frameSize * frames;
  auto* chunk = static_cast<Chunk*>(::operator new(kChunkHeader + bytes));
  chunk->previous = newestChunk;
  newestChunk = chunk;
  sizeClass.next = reinterpret_cast<std::byte*>(chunk) + kChunkHeader;
  sizeClass.end = sizeClass.next + bytes;
  SATCHEL_POISON(sizeClass.next, bytes);
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
  const std::size_t index = ClassIndex(size);
  if (index >= kClassCount) return ::operator new(size);
  const std::size_t frameSize = (index + 1) * kGranule;
  SizeClass& sizeClass = classes[index];
  void* frame = nullptr;
  if (sizeClass.free != nullptr) {
    FreeFrame* reused = sizeClass.free;
    sizeClass.free = reused->next;
    --sizeClass.freeCount;
    frame = reused;
  } else {
    if (sizeClass.next == sizeClass.end) AddChunk(sizeClass, frameSize);
    frame = sizeClass.next;
    sizeClass.next += frameSize;
  }
  SATCHEL_UNPOISON(frame, frameSize);
  return frame;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
  const std::size_t index = ClassIndex(size);
  if (index >= kClassCount) {
    ::operator delete(frame);
    return;
  }
  SizeClass& sizeClass = classes[index];
  auto* freed = static_cast<FreeFrame*>(frame);
  freed->next = sizeClass.free;
  sizeClass.free = freed;
  ++sizeClass.freeCount;
  SATCHEL_POISON(reinterpret_cast<std::byte*>(frame) + sizeof(FreeFrame),
                 (index + 1) * kGranule - sizeof(FreeFrame));
}

std::size_t RoutineFramePool::FreeCount(std::size_t size) {
  const std::size_t index = ClassIndex(size);
  return index < kClassCount ? classes[index].freeCount : 0;
}

}  // namespace engine
