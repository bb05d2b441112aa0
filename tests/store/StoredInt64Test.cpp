/*
 * Checks how a 64-bit value is kept as two int settings, the key plus _lowBits and _highBits.
 * SetInt64 splits the value into its 32-bit halves and GetInt64 joins them again, taking a half
 * that is missing from the default. The tests look at the halves through the plain int getters as
 * well as at the joined result.
 */
#include "engine/data/StoredInt64.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/data/SettingsStore.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

TEST(StoredInt64Test, HalvesAreSignedReinterpretationsAndReadBackWidenedUnsigned) {
  struct Case {
    int64_t value;
    int low, high;
  };
  // For example 5,000,000,000 is 1 * 4,294,967,296 + 705,032,704, hence the halves (705032704, 1).
  const Case cases[] = {
      {2'147'483'648, std::numeric_limits<int>::min(), 0},
      {4'294'967'295, -1, 0},
      {-2, -2, -1},
      {5'000'000'000, 705'032'704, 1},
      {std::numeric_limits<int64_t>::min(), 0, std::numeric_limits<int>::min()},
      {std::numeric_limits<int64_t>::max(), -1, std::numeric_limits<int>::max()},
  };
  testing_support::TempDirectory folder;
  SettingsStore store(folder.Path());
  for (const Case& test : cases) {
    SCOPED_TRACE(test.value);
    SetInt64(store, "CurrentCoins", test.value);
    EXPECT_EQ(store.GetInt("CurrentCoins_lowBits"), test.low);
    EXPECT_EQ(store.GetInt("CurrentCoins_highBits"), test.high);
    EXPECT_FALSE(store.HasKey("CurrentCoins"));
    EXPECT_EQ(GetInt64(store, "CurrentCoins"), test.value);
  }
  // Widened with its sign, the low half would set the upper 32 bits too and the result would be
  // -1.
  store.SetInt("Split_lowBits", -1);
  store.SetInt("Split_highBits", 0);
  EXPECT_EQ(GetInt64(store, "Split", -5), 4'294'967'295);  // the low half does not leak into the high one
}

TEST(StoredInt64Test, EachMissingHalfFallsBackToTheDefaultsHalf) {
  testing_support::TempDirectory folder;
  SettingsStore store(folder.Path());
  const int64_t fallback = 5'000'000'000;  // halves (705032704, 1)
  EXPECT_EQ(GetInt64(store, "Coins", fallback), fallback);
  store.SetInt("Coins_lowBits", 7);
  // The high half is the default's 1, which gives 4,294,967,303.
  EXPECT_EQ(GetInt64(store, "Coins", fallback), (int64_t{1} << 32) | 7);
  store.DeleteKey("Coins_lowBits");
  store.SetInt("Coins_highBits", 2);
  EXPECT_EQ(GetInt64(store, "Coins", fallback), (int64_t{2} << 32) | 705'032'704);
}

TEST(StoredInt64Test, BothHalvesCommitTogetherAndSurviveReopening) {
  testing_support::TempDirectory folder;
  {
    SettingsStore store(folder.Path());
    SetInt64(store, "CurrentCoins", -9'000'000'000);
  }
  SettingsStore reopened(folder.Path());
  EXPECT_EQ(GetInt64(reopened, "CurrentCoins"), -9'000'000'000);
}

}  // namespace
