#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(SessionSeedTest, AGivenSeedRepeatsAHeadlessRunKeepsTheFixedStartAWindowSessionRollsAfresh) {
  Options given;
  given.seed = 42;
  EXPECT_EQ(SessionSeed(given), 42u);
  given.headless = true;
  EXPECT_EQ(SessionSeed(given), 42u);

  Options headless;
  headless.headless = true;
  EXPECT_FALSE(SessionSeed(headless).has_value());

  // Two window sessions started without --seed: the chance of equal 64-bit seeds is nil.
  const Options window;
  const std::optional<uint64_t> first = SessionSeed(window);
  const std::optional<uint64_t> second = SessionSeed(window);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
}

}  // namespace
