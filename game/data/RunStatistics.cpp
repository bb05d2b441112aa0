/*
 * Adds up the run's figures in one process-wide record. The per-warrior calls go through Slot,
 * which turns a type into an array index, and Reset must run between runs or the figures of two
 * runs mix.
 */
#include "game/data/RunStatistics.h"

#include <utility>

#include "engine/core/StaticResets.h"
#include "game/data/SaturatingMath.h"

namespace {
const engine::StaticResets::Registrar kReset{[] { RunStatistics::Current().Reset(); }};
}  // namespace

RunStatistics& RunStatistics::Current() {
  static RunStatistics current;
  return current;
}

void RunStatistics::Reset() {
  _perType.fill(WarriorTypeStatistics{});
  _foodEarned = 0;
  _coinsEarned = 0;
  _wavesCleared = 0;
  _gridsAtBattleStart.clear();
}

// The cast to an unsigned type turns a negative value into a huge index, so the one comparison
// catches both ends of the range.
WarriorTypeStatistics& RunStatistics::Slot(WarriorType type) {
  // A value outside the enumeration counts as the first type rather than writing past the end.
  const auto index = static_cast<std::size_t>(type);
  return _perType[index < kWarriorTypeCount ? index : 0];
}

const WarriorTypeStatistics& RunStatistics::Of(WarriorType type) const {
  // Dropping const is harmless because Slot changes nothing itself, and the result is handed out
  // as const again.
  return const_cast<RunStatistics*>(this)->Slot(type);
}

void RunStatistics::RecordDamageDealt(WarriorType by, double amount, bool killed) {
  WarriorTypeStatistics& slot = Slot(by);
  slot.damageDealt += amount;
  if (killed) ++slot.kills;
}

void RunStatistics::RecordDamageTaken(WarriorType warrior, double amount) {
  Slot(warrior).damageTaken += amount;
}

void RunStatistics::RecordHeal(WarriorType healer, double amount) {
  Slot(healer).healthHealed += amount;
}

void RunStatistics::RecordFoodEarned(int64_t food) {
  // Stops at the 64-bit limit, so a huge total cannot wrap round to a negative one.
  _foodEarned = SaturatingSum(_foodEarned, food);
}

void RunStatistics::RecordCoinsEarned(int64_t coins) {
  _coinsEarned = SaturatingSum(_coinsEarned, coins);
}

void RunStatistics::RecordWaveCleared() {
  ++_wavesCleared;
}

void RunStatistics::RecordBattleStart(std::vector<std::string> gridItemIds) {
  _gridsAtBattleStart.push_back(std::move(gridItemIds));
}
