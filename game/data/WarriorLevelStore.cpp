/*
 * Reads and writes warriors' bought levels, with LevelKey as the one place that builds the key for
 * both directions.
 */
#include "game/data/WarriorLevelStore.h"

#include <algorithm>

#include "engine/data/SettingsStore.h"
#include "engine/data/StoredInt64.h"

std::string WarriorLevelStore::LevelKey(std::string_view warriorId) {
  return std::string(warriorId) + "_Level";
}

int WarriorLevelStore::Level(const engine::SettingsStore* store, std::string_view warriorId,
                             int defaultLevel) {
  const int level = store != nullptr ? store->GetInt(LevelKey(warriorId), defaultLevel) : defaultLevel;
  return std::max(1, level);
}

void WarriorLevelStore::StorePurchase(engine::SettingsStore& store, std::string_view warriorId, int level,
                                      int64_t balance) {
  // Named so that it lives until both writes are made; an unnamed temporary would end with its own
  // statement.
  auto batch = store.Batch();
  store.SetInt(LevelKey(warriorId), level);
  engine::SetInt64(store, kCoinsKey, balance);
}
