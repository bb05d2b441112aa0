// Label texts are rebuilt whenever a counter changes, possibly every frame during a battle.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/foundation/StringUtilities.h"

using BrindlewoodGames::StringUtilities;

// Adding 7 after each call gives the next pass a different number to format, and DoNotOptimize
// keeps the otherwise unused string from being optimised away.
static void BM_LongToVisualStringAbbreviated(benchmark::State& state) {
  std::int64_t coins = 1'234'567;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringUtilities::longToVisualStringAbbreviated(coins));
    coins += 7;
  }
}
BENCHMARK(BM_LongToVisualStringAbbreviated);

static void BM_IntToVisualStringGrouped(benchmark::State& state) {
  std::int32_t value = 1'234'567;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringUtilities::intToVisualString(value, "n0"));
    value += 7;
  }
}
BENCHMARK(BM_IntToVisualStringGrouped);

static void BM_FloatToStringGrouped(benchmark::State& state) {
  float health = 1'523.25f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringUtilities::floatToString(health, "n0"));
    // Both 1523.25 and 0.5 are exact in binary, so the early steps lose nothing; after 3047 passes
    // the value is -0.25, and longer runs format negative numbers.
    health -= 0.5f;
  }
}
BENCHMARK(BM_FloatToStringGrouped);
