/*
 * Checks that RunStatistics adds up damage, healing, kills and earnings over a run, clears them on
 * Reset, stops at the limits of 64-bit integers and tolerates a warrior type outside the
 * enumeration.
 */
#include "game/data/RunStatistics.h"

#include <gtest/gtest.h>

#include <limits>

TEST(RunStatisticsTest, CountsPerTypeAndResetsForANewRun) {
  RunStatistics stats;
  stats.RecordDamageDealt(WarriorType::Bow, 7.5, false);
  // The last argument marks a killing blow, so the two hits add up to 10 damage but only one kill.
  stats.RecordDamageDealt(WarriorType::Bow, 2.5, true);
  stats.RecordDamageTaken(WarriorType::Shield, 4);
  stats.RecordHeal(WarriorType::Potion, 3);
  stats.RecordFoodEarned(5);
  stats.RecordCoinsEarned(9);
  stats.RecordWaveCleared();
  stats.RecordBattleStart({"sword_common", "bow_rare"});

  EXPECT_DOUBLE_EQ(stats.Of(WarriorType::Bow).damageDealt, 10);
  EXPECT_EQ(stats.Of(WarriorType::Bow).kills, 1);
  EXPECT_DOUBLE_EQ(stats.Of(WarriorType::Shield).damageTaken, 4);
  EXPECT_DOUBLE_EQ(stats.Of(WarriorType::Potion).healthHealed, 3);
  EXPECT_EQ(stats.Of(WarriorType::Sword).kills, 0);
  EXPECT_EQ(stats.FoodEarned(), 5);
  EXPECT_EQ(stats.CoinsEarned(), 9);
  EXPECT_EQ(stats.WavesCleared(), 1);
  // Each battle start adds one grid to the list; the size is asserted first because the next line
  // indexes it.
  ASSERT_EQ(stats.GridsAtBattleStart().size(), 1u);
  EXPECT_EQ(stats.GridsAtBattleStart()[0][1], "bow_rare");

  stats.Reset();
  EXPECT_DOUBLE_EQ(stats.Of(WarriorType::Bow).damageDealt, 0);
  EXPECT_EQ(stats.WavesCleared(), 0);
  EXPECT_TRUE(stats.GridsAtBattleStart().empty());
}

TEST(RunStatisticsTest, EarningsStopAtTheEndOfTheRangeInsteadOfWrapping) {
  RunStatistics stats;
  stats.RecordCoinsEarned(std::numeric_limits<int64_t>::max());
  stats.RecordCoinsEarned(std::numeric_limits<int64_t>::max());
  stats.RecordFoodEarned(std::numeric_limits<int64_t>::max());
  // One past the maximum is the smallest overflow, while the coins above test the largest; both
  // must stay at the maximum.
  stats.RecordFoodEarned(1);
  EXPECT_EQ(stats.CoinsEarned(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(stats.FoodEarned(), std::numeric_limits<int64_t>::max());
}

TEST(RunStatisticsTest, AValueOutsideTheEnumerationNeverWritesPastTheTable) {
  RunStatistics stats;
  // The value 99 is counted under the entry for 0, so the record is kept there and not dropped.
  stats.RecordDamageDealt(static_cast<WarriorType>(99), 1, true);
  EXPECT_EQ(stats.Of(static_cast<WarriorType>(0)).kills, 1);
}
