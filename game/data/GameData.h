#pragma once
// The five parsed game data documents and the typed readers the subsystems use on them. The game manager
// owns one, loads it at start-up (and again after a reset of progress) and publishes it through Current();
// subsystems below the game manager read the data only through here.
//   if (const GameData* data = GameData::Current())
//     health = data->WarriorStat("warrior_sword_rare", UnitStat::MaxHealth, level);
// Every reader is lenient like the documents themselves: a missing record or key reads as 0.
#include <cstdint>
#include <string_view>

#include "engine/data/JsonNode.h"
#include "game/Types.h"

// The values of a unit's "Stats" block, in the warriors and the enemies documents alike.
enum class UnitStat {
  MaxHealth,
  AttackDamage,
  HealPower,
  ShieldPower,
  AttackRange,
  AttackCooldown,
  MoveSpeed
};

// The document key of a stat: "maxHealth", "attackDamage", ...
std::string_view StatKey(UnitStat stat);
// What a warrior type brings to the army: heal power for Potion, shield power for Shield, attack damage for
// every other type.
UnitStat PowerStatOf(WarriorType type);

class GameData {
 public:
  engine::JsonNode generalData;
  engine::JsonNode enemySpawnData;
  engine::JsonNode enemiesData;
  engine::JsonNode warriorsData;
  engine::JsonNode dropChanceData;

  // Parses the five documents in start-up order ("JSON/generalData", "JSON/enemySpawnData",
  // "JSON/enemiesData", "JSON/warriorsData", "JSON/dropChanceData").
  // The start-up check stops the game for a missing or invalid document; one that still fails here is
  // logged and reads as missing, so every value in it is 0.
  void Load();
  // New with every Load of any GameData (0 before the first), so a reader can tell that a value it cached
  // may be out of date.
  uint64_t Generation() const { return _generation; }

  // --- Readers ---
  // The food price of a paid roll: "Gameplay" -> "RollFoodCost".
  int RollFoodPrice() const;
  // The warrior record's "Stats" value read as an integer, without upgrades: what the grid totals count.
  int WarriorStatAsInt(std::string_view warriorId, UnitStat stat) const;
  // A warrior's stat at an upgrade level (1 and up): the "Stats" value, plus "UpgradeHealthStep" (health) or
  // "UpgradeDamageStep" (the three powers) times (level - 1), that product taken in integers. Range,
  // cooldown and speed do not grow with the level.
  float WarriorStat(std::string_view warriorId, UnitStat stat, int level) const;
  // The same sum taken in integers, as the upgrade menu shows it: the integer "Stats" value plus the integer
  // step times (level - 1), saturated at the 32-bit range rather than wrapped.
  int WarriorStatAsInt(std::string_view warriorId, UnitStat stat, int level) const;
  // The coin price of the level after `level`: "UpgradeCostCoinsBase" + "UpgradeCostCoinsStep" x (level - 1),
  // saturated at the 32-bit range, so a high level never wraps round to a cheap or negative price.
  int WarriorUpgradeCost(std::string_view warriorId, int level) const;
  // An enemy's stat at a difficulty level: "Stats" -> "Difficulty_" + level -> the stat's key.
  float EnemyStat(std::string_view enemyId, UnitStat stat, int difficultyLevel) const;
  // Coins for killing an ordinary enemy: C + C * (level^3 - 1) * 10, C its "CoinsPerKill"; saturated at
  // the 64-bit range rather than wrapped.
  int64_t EnemyCoinsPerKill(std::string_view enemyId, int difficultyLevel) const;

  // The documents in use, published by the game manager; null while there is none.
  static const GameData* Current();
  static void SetCurrent(const GameData* data);

 private:
  static engine::JsonNode LoadDocument(const char* resourcePath);

  uint64_t _generation = 0;
};
