/*
 * Checks a pool that hands out numbered slots, each paired with a generation, so that a handle
 * kept after release finds nothing even when its slot is in use again. The tests go through
 * acquire, release and acquire again, then compare handles between two pools, and finally try
 * handles that were never given out.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SlotPool.h"

using engine::SlotPool;

namespace {

TEST(SlotPoolTest, ReleasedSlotsAreReusedAndTheirOldHandlesReachNothing) {
  SlotPool<std::string> pool;
  const uint32_t first = pool.Acquire();
  pool[first] = "first";
  const uint32_t firstGeneration = pool.Generation(first);
  const uint32_t second = pool.Acquire();
  EXPECT_NE(first, second);
  EXPECT_EQ(pool.LiveCount(), 2);

  pool.Release(first);
  EXPECT_EQ(pool.Find(first, firstGeneration), nullptr);
  EXPECT_FALSE(pool.IsLive(first));
  // LiveCount must stay at 1: counting this release again would make it 0 while second is still
  // held.
  pool.Release(first);  // twice is harmless
  EXPECT_EQ(pool.LiveCount(), 1);

  const uint32_t reused = pool.Acquire();
  EXPECT_EQ(reused, first);
  EXPECT_EQ(pool.SlotCount(), 2u);  // no growth while a slot is free
  EXPECT_EQ(pool[reused], "");      // a fresh value, not the released one
  EXPECT_EQ(pool.Find(reused, firstGeneration), nullptr);
  ASSERT_NE(pool.Find(reused, pool.Generation(reused)), nullptr);
}

TEST(SlotPoolTest, GenerationsDifferAcrossPoolsSoAHandleFitsOnlyItsOwn) {
  SlotPool<int> earlier;
  SlotPool<int> later;
  const uint32_t slot = earlier.Acquire();
  const uint32_t generation = earlier.Generation(slot);
  // Both pools give out the same slot number first, so only the generation can tell their handles
  // apart.
  ASSERT_EQ(later.Acquire(), slot);
  EXPECT_EQ(later.Find(slot, generation), nullptr);
  EXPECT_NE(later.Generation(slot), 0u);
}

TEST(SlotPoolTest, HandlesOutOfRangeOrUnusedAreNotLive) {
  SlotPool<int> pool;
  EXPECT_FALSE(pool.IsLive(0, 0));
  EXPECT_FALSE(pool.IsLive(SlotPool<int>::kNoSlot, 1));
  const uint32_t slot = pool.Acquire();
  EXPECT_FALSE(pool.IsLive(slot, 0));  // a default handle's generation
}

}  // namespace
