/*
 * Allocates and frees blocks directly to check how the pool sorts them into size classes, reuses
 * them and leaves oversized ones to the heap. The free counts are compared with a value read
 * earlier in the test, since the pool's state is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/RoutineFramePool.h"

using engine::RoutineFramePool;

namespace {

TEST(RoutineFramePoolTest, AFreedFrameGoesBackToItsSizeClassAndIsHandedOutNext) {
  void* frame = RoutineFramePool::Allocate(100);
  const std::size_t freeBefore = RoutineFramePool::FreeCount(100);
  RoutineFramePool::Free(frame, 100);
  EXPECT_EQ(RoutineFramePool::FreeCount(100), freeBefore + 1);
  EXPECT_EQ(RoutineFramePool::FreeCount(100 + 97), RoutineFramePool::FreeCount(200));  // sizes of one class

  void* other = RoutineFramePool::Allocate(300);  // another class takes nothing from this one
  EXPECT_NE(other, frame);
  // The block freed last is the first to be handed out again.
  EXPECT_EQ(RoutineFramePool::Allocate(97), frame);  // 97 and 100 round to the same class
  EXPECT_EQ(RoutineFramePool::FreeCount(100), freeBefore);
  RoutineFramePool::Free(other, 300);
  RoutineFramePool::Free(frame, 97);
}

TEST(RoutineFramePoolTest, FramesOfAClassAreAlignedDistinctAndWritableAcrossChunks) {
  constexpr std::size_t kSize = 72;
  constexpr int kFrames = 200;  // more than one chunk
  void* frames[kFrames];
  for (int i = 0; i < kFrames; ++i) {
    frames[i] = RoutineFramePool::Allocate(kSize);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(frames[i]) % alignof(std::max_align_t), 0u);
    // The values 0 to 199 all fit in one byte, so each frame carries its own mark. If two frames
    // overlapped, the later one would overwrite the earlier mark checked below.
    std::memset(frames[i], i, kSize);
  }
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(static_cast<unsigned char*>(frames[i])[kSize - 1], static_cast<unsigned char>(i));
    RoutineFramePool::Free(frames[i], kSize);
  }
}

TEST(RoutineFramePoolTest, AFrameBeyondTheLargestClassComesFromTheHeap) {
  void* large = RoutineFramePool::Allocate(4096);
  std::memset(large, 1, 4096);
  const std::size_t freeBefore = RoutineFramePool::FreeCount(4096);
  RoutineFramePool::Free(large, 4096);
  EXPECT_EQ(RoutineFramePool::FreeCount(4096), freeBefore);  // not kept
}

}  // namespace
