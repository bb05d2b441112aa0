/*
 * Draws random numbers from one 128-bit state shared by the whole process. InitState spreads a
 * 64-bit seed over its four words, and NextUInt mixes 32 bits out of them and advances them. The
 * other draws go through NextUInt, so the order of calls decides which caller gets which number.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};

uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::InitState(uint64_t seed) {
  const uint64_t a = SplitMix(seed);
  const uint64_t b = SplitMix(seed);
  state[0] = static_cast<uint32_t>(a);
  state[1] = static_cast<uint32_t>(a >> 32);
  state[2] = static_cast<uint32_t>(b);
  state[3] = static_cast<uint32_t>(b >> 32) | 1u;  // never all zero
}

uint32_t Random::NextUInt() {
  const uint32_t result = Rotl(state[1] * 5, 7) * 9;
  const uint32_t t = state[1] << 9;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range takes no draw, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting: the span from INT_MIN to INT_MAX is 4294967295, which overflows an
  // int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the bias below 2^-32 per draw without a loop.
  const uint64_t pick = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  // For Range(0, 10), a draw of 2147483648 gives a pick of 5.
  return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float Random::value() {
  return static_cast<float>(NextUInt() / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
