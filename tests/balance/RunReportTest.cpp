// The balance report's summary maths: the Wilson interval, the run lengths, the shares of the winning
// grids, and the record's round trip through the JSON the child processes write.
#include "app/RunReport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Builds a record with only the fields the summary reads. The outer list of grids has one entry
// per battle start, the inner one the item identifiers on that grid, and everything not passed
// keeps its default.
RunRecord Record(int difficulty, RunOutcome outcome, double lengthSeconds, int wavesCleared = 0,
                 std::vector<std::vector<std::string>> grids = {}) {
  RunRecord record;
  record.difficulty = difficulty;
  record.outcome = outcome;
  record.lengthSeconds = lengthSeconds;
  record.wavesCleared = wavesCleared;
  record.gridsAtBattleStart = std::move(grids);
  return record;
}

// The expected bounds are those of the 95% interval, z about 1.96. For 10 wins in 10 runs the low
// bound is 1 / (1 + 1.96² / 10), about 0.72247. With 0 runs the rate has no denominator, so the
// answer must be the whole range from 0 to 1.
TEST(RunReportTest, WilsonIntervalAtNoneAllAndSomeWins) {
  struct Case {
    int wins, runs;
    double low, high;
  };
  const Case cases[] = {
      {0, 10, 0.0, 0.27753},                           // stays above 0 wins' rate of 0 but not below 0
      {10, 10, 0.72247, 1.0},                          // and not above 1
      {7, 10, 0.39678, 0.89221},                       // the textbook value
      {140, 200, 0.63321, 0.75925}, {0, 0, 0.0, 1.0},  // no runs: nothing is known
  };
  for (const Case& c : cases) {
    const ProportionInterval interval = WilsonInterval(c.wins, c.runs);
    EXPECT_NEAR(interval.low, c.low, 1e-5) << c.wins << "/" << c.runs;
    EXPECT_NEAR(interval.high, c.high, 1e-5) << c.wins << "/" << c.runs;
  }
}

TEST(RunReportTest, LengthRangeTakesTheMiddleOfAnEvenCount) {
  // The lengths come unsorted on purpose: the median has to be that of the sorted list, not the
  // element in the middle of the input.
  EXPECT_DOUBLE_EQ(RangeOf({300, 100, 200}).median, 200);
  const LengthRange even = RangeOf({400, 100, 300, 200});
  EXPECT_DOUBLE_EQ(even.min, 100);
  // Sorted, the middle pair is 200 and 300, and their mean is 250.
  EXPECT_DOUBLE_EQ(even.median, 250);
  EXPECT_DOUBLE_EQ(even.max, 400);
  // An empty list gives zeros instead of reading a first or last element that does not exist.
  EXPECT_DOUBLE_EQ(RangeOf({}).max, 0);
}

TEST(RunReportTest, SummaryCountsPerDifficultyAndSharesOnlyTheWinningGrids) {
  const std::vector<RunRecord> runs{
      // Won with a sword and a bow at the last battle; the earlier grid does not count.
      Record(1, RunOutcome::Won, 600, 10,
             {{"warrior_potion_common"}, {"warrior_sword_rare", "warrior_bow_common", "not_an_item"}}),
      Record(1, RunOutcome::Lost, 300, 4, {{"warrior_shield_epic"}}),  // a lost grid counts for nothing
      Record(1, RunOutcome::Won, 900, 10, {{"warrior_sword_common", "warrior_sword_common"}}),
      Record(2, RunOutcome::Unfinished, 3600, 7),
  };
  const ReportSummary summary = Summarize(runs);
  ASSERT_EQ(summary.byDifficulty.size(), 2u);
  const DifficultySummary& first = summary.byDifficulty[0];
  EXPECT_EQ(first.difficulty, 1);
  EXPECT_EQ(first.runs, 3);
  EXPECT_EQ(first.wins, 2);
  EXPECT_NEAR(first.WinRate(), 2.0 / 3, 1e-12);
  EXPECT_EQ(first.runsByWavesCleared, (std::map<int, int>{{4, 1}, {10, 2}}));
  EXPECT_DOUBLE_EQ(first.lengthSeconds.median, 600);
  EXPECT_EQ(summary.byDifficulty[1].wins, 0);
  // The unfinished run is no win, but it still counts as a run, and its 3600 seconds are the
  // longest length overall.
  EXPECT_EQ(summary.unfinishedRuns, 1);
  EXPECT_DOUBLE_EQ(summary.lengthSeconds.max, 3600);

  const auto share = [&](WarriorType type) {
    return summary.winningGridShares[static_cast<std::size_t>(type)];
  };
  // The last grids of the two won runs hold three swords and one bow, so 3/4 and 1/4. The unknown
  // identifier is left out of the total too; counted, it would pull both shares down.
  EXPECT_DOUBLE_EQ(share(WarriorType::Sword), 0.75);
  EXPECT_DOUBLE_EQ(share(WarriorType::Bow), 0.25);
  EXPECT_DOUBLE_EQ(share(WarriorType::Potion), 0);
  EXPECT_DOUBLE_EQ(share(WarriorType::Shield), 0);
}

TEST(RunReportTest, NothingWonSharesNothing) {
  const ReportSummary summary = Summarize({Record(3, RunOutcome::Lost, 100, 1, {{"warrior_bow_common"}})});
  // With no winning grid the total is 0, and a plain division would give NaN, which fails this
  // comparison.
  for (double share : summary.winningGridShares) EXPECT_EQ(share, 0);
}

TEST(RunReportTest, RecordsSurviveTheirJsonAndRefuseAnUnknownOutcome) {
  RunRecord record = Record(2, RunOutcome::Lost, 512.25, 6, {{"warrior_bow_rare"}, {"warrior_bow_epic"}});
  // The largest 64-bit value, which a double cannot hold exactly; the coins below are likewise
  // past the 32-bit range. Either would change if the JSON narrowed it.
  record.seed = 18446744073709551615ull;
  record.foodEarned = 41;
  record.coinsEarned = 9000000000;
  record.killsPerType[static_cast<std::size_t>(WarriorType::Catapult)] = 17;
  record.towerHealthLeft = 0;
  const nlohmann::ordered_json json = record.ToJson();
  // Goes through text, as between processes, and compares the JSON of the record read back with
  // the first JSON.
  EXPECT_EQ(RunRecord::FromJson(nlohmann::ordered_json::parse(json.dump())).ToJson(), json);
  EXPECT_EQ(json["killsPerWarriorType"]["Catapult"], 17);

  nlohmann::ordered_json wrong = json;
  wrong["outcome"] = "drawn";
  // An unknown word is refused by the record itself, while a missing key surfaces as the JSON
  // library's own exception, so a caller has two kinds to catch.
  EXPECT_THROW(RunRecord::FromJson(wrong), std::invalid_argument);
  wrong.erase("outcome");
  EXPECT_THROW(RunRecord::FromJson(wrong), nlohmann::json::exception);
}

}  // namespace
