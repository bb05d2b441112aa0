#pragma once
// The engine's random source: seedable, and the same sequence on every machine for a given seed
// (xoshiro128** with our own range mapping, so no library distribution can change it).
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float value();
  static uint32_t NextUInt();
};

}  // namespace engine
