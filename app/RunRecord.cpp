/*
 * Converts a run's record to JSON and back, the form in which it passes between processes. Both
 * directions spell out the same member names and share the name tables for outcomes and warrior
 * types, so a member added to one must be added to the other. Reading is strict: a missing member
 * throws rather than leaving a default that would look like a real result.
 */
#include "app/RunRecord.h"

#include <stdexcept>

#include "game/Types.h"

namespace {

// Indexed by the enum's value, so the order must follow RunOutcome: Won is 0, Lost 1, Unfinished
// 2.
constexpr std::array<std::string_view, 3> kOutcomeNames{"won", "lost", "unfinished"};

RunOutcome ParseOutcome(const std::string& text) {
  for (std::size_t i = 0; i < kOutcomeNames.size(); ++i)
    if (kOutcomeNames[i] == text) return static_cast<RunOutcome>(i);
  throw std::invalid_argument("unknown run outcome \"" + text + "\"");
}

}  // namespace

std::string_view ToString(RunOutcome outcome) {
  return kOutcomeNames[static_cast<std::size_t>(outcome)];
}

nlohmann::ordered_json RunRecord::ToJson() const {
  // Keyed by type name, so a stored record does not depend on the numeric order of WarriorType.
  nlohmann::ordered_json kills = nlohmann::ordered_json::object();
  for (WarriorType type : AllValues<WarriorType>())
    kills[std::string(::ToString(type))] = killsPerType[static_cast<std::size_t>(type)];
  return {{"seed", seed},
          {"difficulty", difficulty},
          {"outcome", ::ToString(outcome)},
          {"wavesCleared", wavesCleared},
          {"lengthSeconds", lengthSeconds},
          {"foodEarned", foodEarned},
          {"coinsEarned", coinsEarned},
          {"gridsAtBattleStart", gridsAtBattleStart},
          {"killsPerWarriorType", kills},
          {"towerHealthLeft", towerHealthLeft}};
}

RunRecord RunRecord::FromJson(const nlohmann::ordered_json& json) {
  RunRecord record;
  record.seed = json.at("seed").get<uint64_t>();
  record.difficulty = json.at("difficulty").get<int>();
  record.outcome = ParseOutcome(json.at("outcome").get<std::string>());
  record.wavesCleared = json.at("wavesCleared").get<int>();
  record.lengthSeconds = json.at("lengthSeconds").get<double>();
  record.foodEarned = json.at("foodEarned").get<int64_t>();
  record.coinsEarned = json.at("coinsEarned").get<int64_t>();
  record.gridsAtBattleStart = json.at("gridsAtBattleStart").get<std::vector<std::vector<std::string>>>();
  const auto& kills = json.at("killsPerWarriorType");
  // A type absent from the object makes at() throw, while names that match no type are ignored.
  for (WarriorType type : AllValues<WarriorType>())
    record.killsPerType[static_cast<std::size_t>(type)] =
        kills.at(std::string(::ToString(type))).get<int64_t>();
  record.towerHealthLeft = json.at("towerHealthLeft").get<double>();
  return record;
}
