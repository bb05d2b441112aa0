#pragma once
// What happened in the run in play, counted as it happens: per warrior type the damage dealt and taken,
// the kills and the health healed; for the run the food and coins earned, the waves cleared and the grid's
// items at each battle start. The game-over screen's summary and the balance report read it; the battle
// and the game manager write it. Counting allocates nothing (fixed arrays; the grid list keeps its storage
// between runs).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Types.h"

struct WarriorTypeStatistics {
  double damageDealt = 0;
  double damageTaken = 0;
  double healthHealed = 0;
  int64_t kills = 0;
};

class RunStatistics {
 public:
  static constexpr std::size_t kWarriorTypeCount = EnumNames<WarriorType>::names.size();

  // The one record of the game in play.
  static RunStatistics& Current();

  // Everything back to zero (a new run starts).
  void Reset();

  // `by` dealt `amount` of damage; `killed` when the blow brought its target to 0.
  void RecordDamageDealt(WarriorType by, double amount, bool killed);
  void RecordDamageTaken(WarriorType warrior, double amount);
  void RecordHeal(WarriorType healer, double amount);
  void RecordFoodEarned(int64_t food);
  void RecordCoinsEarned(int64_t coins);
  void RecordWaveCleared();
  // The identifiers of the grid's items as a battle starts (one entry per battle).
  void RecordBattleStart(std::vector<std::string> gridItemIds);

  const WarriorTypeStatistics& Of(WarriorType type) const;
  const std::array<WarriorTypeStatistics, kWarriorTypeCount>& PerType() const { return _perType; }
  int64_t FoodEarned() const { return _foodEarned; }
  int64_t CoinsEarned() const { return _coinsEarned; }
  int WavesCleared() const { return _wavesCleared; }
  const std::vector<std::vector<std::string>>& GridsAtBattleStart() const { return _gridsAtBattleStart; }

 private:
  WarriorTypeStatistics& Slot(WarriorType type);

  std::array<WarriorTypeStatistics, kWarriorTypeCount> _perType{};
  int64_t _foodEarned = 0;
  int64_t _coinsEarned = 0;
  int _wavesCleared = 0;
  std::vector<std::vector<std::string>> _gridsAtBattleStart;
};
