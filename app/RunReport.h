#pragma once
// The balance report: every run's record in seed order and a summary of them.
//
// Summary, per difficulty: runs, wins, the win rate with its 95 % confidence interval (the Wilson score
// interval, which stays inside 0..1 and is sound at 0 and n wins), how many runs cleared each number of
// waves, and the run lengths (min, median, max); over all runs the run lengths too, and the share of each
// warrior type among the items of the winning grids (the grid at each won run's last battle start).
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/RunRecord.h"

struct ProportionInterval {
  double low = 0;
  double high = 1;
};

// The 95 % Wilson score interval of `successes` out of `trials`; 0..1 when there are no trials.
ProportionInterval WilsonInterval(int successes, int trials);

struct LengthRange {
  double min = 0;
  double median = 0;  // the mean of the two middle values for an even count
  double max = 0;
};

// All zero for no values.
LengthRange RangeOf(std::vector<double> values);

struct DifficultySummary {
  int difficulty = 0;
  int runs = 0;
  int wins = 0;
  ProportionInterval winRateInterval;
  std::map<int, int> runsByWavesCleared;
  LengthRange lengthSeconds;

  double WinRate() const { return runs == 0 ? 0 : static_cast<double>(wins) / runs; }
};

struct ReportSummary {
  std::vector<DifficultySummary> byDifficulty;  // ascending difficulty
  LengthRange lengthSeconds;
  // Shares of the items of winning grids, by warrior type; all 0 when nothing was won.
  std::array<double, RunStatistics::kWarriorTypeCount> winningGridShares{};
  int unfinishedRuns = 0;
};

ReportSummary Summarize(const std::vector<RunRecord>& runs);

// {"runs": [...], "summary": {...}}
nlohmann::ordered_json ReportJson(const std::vector<RunRecord>& runs, const ReportSummary& summary);
