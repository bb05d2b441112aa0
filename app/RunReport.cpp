/*
 * Reduces a list of run records to a summary and lays both out as one JSON document. Summarize
 * passes once over the runs to count and collect per difficulty, then once over the groups for the
 * figures that need complete totals: intervals, medians and shares. ReportJson only formats what
 * it is given, so its summary has to come from the same runs.
 */
#include "app/RunReport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "game/Types.h"

namespace {

constexpr double kZ95 = 1.959963984540054;  // the normal quantile of 97.5 %

nlohmann::ordered_json LengthJson(const LengthRange& range) {
  return {{"min", range.min}, {"median", range.median}, {"max", range.max}};
}

}  // namespace

ProportionInterval WilsonInterval(int successes, int trials) {
  if (trials <= 0) return {};
  const double n = trials;
  const double p = successes / n;
  const double z2 = kZ95 * kZ95;
  const double denominator = 1 + z2 / n;
  const double centre = (p + z2 / (2 * n)) / denominator;
  // With 0 wins of 10, centre and half both come to about 0.139, so the interval runs from 0 to
  // about 0.278 instead of shrinking to a point as a plain p ± error would.
  const double half = kZ95 / denominator * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // The clamps take off rounding errors that could push a bound just outside 0..1.
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

LengthRange RangeOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  // Five values take index 2; four take the mean of indices 1 and 2.
  const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  return {values.front(), median, values.back()};
}

ReportSummary Summarize(const std::vector<RunRecord>& runs) {
  ReportSummary summary;
  // The map's key order is what makes summary.byDifficulty ascending.
  std::map<int, DifficultySummary> byDifficulty;
  std::map<int, std::vector<double>> lengthsByDifficulty;
  std::vector<double> lengths;
  std::array<int, RunStatistics::kWarriorTypeCount> winningItems{};
  int winningItemCount = 0;
  for (const RunRecord& run : runs) {
    if (run.outcome == RunOutcome::Unfinished) ++summary.unfinishedRuns;
    DifficultySummary& entry = byDifficulty[run.difficulty];
    entry.difficulty = run.difficulty;
    ++entry.runs;
    ++entry.runsByWavesCleared[run.wavesCleared];
    lengthsByDifficulty[run.difficulty].push_back(run.lengthSeconds);
    lengths.push_back(run.lengthSeconds);
    // Lost and unfinished runs have been counted above, so both lower the win rate and add their
    // lengths; only won runs go on to the grid shares.
    if (run.outcome != RunOutcome::Won) continue;
    ++entry.wins;
    if (run.gridsAtBattleStart.empty()) continue;
    for (const std::string& id : run.gridsAtBattleStart.back()) {
      // Identifiers that name no warrior type are left out of the total as well, so the shares add
      // up to 1.
      if (const std::optional<WarriorType> type = UnitTypeFromId(id)) {
        ++winningItems[static_cast<std::size_t>(*type)];
        ++winningItemCount;
      }
    }
  }
  for (auto& [difficulty, entry] : byDifficulty) {
    entry.winRateInterval = WilsonInterval(entry.wins, entry.runs);
    // Each difficulty is visited once, so its list of lengths can be given away here.
    entry.lengthSeconds = RangeOf(std::move(lengthsByDifficulty[difficulty]));
    summary.byDifficulty.push_back(entry);
  }
  summary.lengthSeconds = RangeOf(std::move(lengths));
  if (winningItemCount > 0)
    for (std::size_t i = 0; i < winningItems.size(); ++i)
      summary.winningGridShares[i] = static_cast<double>(winningItems[i]) / winningItemCount;
  return summary;
}

nlohmann::ordered_json ReportJson(const std::vector<RunRecord>& runs, const ReportSummary& summary) {
  nlohmann::ordered_json runList = nlohmann::ordered_json::array();
  for (const RunRecord& run : runs) runList.push_back(run.ToJson());
  nlohmann::ordered_json difficulties = nlohmann::ordered_json::array();
  for (const DifficultySummary& entry : summary.byDifficulty) {
    nlohmann::ordered_json waves = nlohmann::ordered_json::object();
    // JSON keys are text, but the order comes from the int map and is kept, so 2 stands before 10.
    for (const auto& [cleared, count] : entry.runsByWavesCleared) waves[std::to_string(cleared)] = count;
    difficulties.push_back(
        {{"difficulty", entry.difficulty},
         {"runs", entry.runs},
         {"wins", entry.wins},
         {"winRate", entry.WinRate()},
         {"winRate95", {{"low", entry.winRateInterval.low}, {"high", entry.winRateInterval.high}}},
         {"runsByWavesCleared", waves},
         {"lengthSeconds", LengthJson(entry.lengthSeconds)}});
  }
  nlohmann::ordered_json shares = nlohmann::ordered_json::object();
  for (WarriorType type : AllValues<WarriorType>())
    shares[std::string(ToString(type))] = summary.winningGridShares[static_cast<std::size_t>(type)];
  return {{"runs", runList},
          {"summary",
           {{"winRateInterval", "Wilson score interval, 95 %"},
            {"byDifficulty", difficulties},
            {"lengthSeconds", LengthJson(summary.lengthSeconds)},
            {"winningGridShareByWarriorType", shares},
            {"unfinishedRuns", summary.unfinishedRuns}}}};
}
