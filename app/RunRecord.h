#pragma once
// What one balance run did, as the child process that played it writes it and the report lists it.
//   RunRecord record = RunRecord::FromJson(nlohmann::ordered_json::parse(text));
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/RunStatistics.h"

enum class RunOutcome { Won, Lost, Unfinished };

struct RunRecord {
  uint64_t seed = 0;
  int difficulty = 0;  // the level the run was played at
  RunOutcome outcome = RunOutcome::Unfinished;
  int wavesCleared = 0;
  double lengthSeconds = 0;  // game seconds from Play to the run's end
  int64_t foodEarned = 0;
  int64_t coinsEarned = 0;
  std::vector<std::vector<std::string>> gridsAtBattleStart;  // warrior identifiers, one list per battle
  std::array<int64_t, RunStatistics::kWarriorTypeCount> killsPerType{};
  double towerHealthLeft = 0;

  nlohmann::ordered_json ToJson() const;
  // Throws (a std::exception) on a record of the wrong shape or an unknown outcome.
  static RunRecord FromJson(const nlohmann::ordered_json& json);
};

std::string_view ToString(RunOutcome outcome);
