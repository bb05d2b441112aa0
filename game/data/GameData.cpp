/*
 * Loads the game data documents into JsonNode trees and answers each question by looking keys up
 * at call time, so an answer follows the latest Load. LoadDocument turns a missing or unreadable
 * document into an empty node, from which the readers get zeros. The published pointer is not
 * owned: its publisher must clear it through SetCurrent before the object goes away.
 */
#include "game/data/GameData.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticResets.h"
#include "engine/data/Resources.h"
#include "game/data/DataLimits.h"
#include "game/data/SaturatingMath.h"

namespace {

const GameData* current = nullptr;
uint64_t lastGeneration = 0;  // never reset: a generation must not come back

// lastGeneration is left out because a counter starting over could reach a number under which a
// reader still holds old values.
const engine::StaticResets::Registrar kReset{[] { current = nullptr; }};

// In the order of UnitStat, whose values StatKey uses as indices; a new stat needs its key at the
// same position.
constexpr std::array<std::string_view, 7> kStatKeys{
    "maxHealth", "attackDamage", "healPower", "shieldPower", "attackRange", "attackCooldown", "moveSpeed"};

// The upgrade step of a stat, when it has one.
const char* StepKey(UnitStat stat) {
  switch (stat) {
    case UnitStat::MaxHealth:
      return "UpgradeHealthStep";
    case UnitStat::AttackDamage:
    case UnitStat::HealPower:
    case UnitStat::ShieldPower:
      return "UpgradeDamageStep";
    default:
      return nullptr;
  }
}

}  // namespace

std::string_view StatKey(UnitStat stat) {
  return kStatKeys.at(static_cast<size_t>(stat));
}

UnitStat PowerStatOf(WarriorType type) {
  switch (type) {
    case WarriorType::Potion:
      return UnitStat::HealPower;
    case WarriorType::Shield:
      return UnitStat::ShieldPower;
    default:
      return UnitStat::AttackDamage;
  }
}

void GameData::Load() {
  generalData = LoadDocument("JSON/generalData");
  enemySpawnData = LoadDocument("JSON/enemySpawnData");
  enemiesData = LoadDocument("JSON/enemiesData");
  warriorsData = LoadDocument("JSON/warriorsData");
  dropChanceData = LoadDocument("JSON/dropChanceData");
  // Raised even when a document failed, since its old values are gone as well.
  _generation = ++lastGeneration;
}

engine::JsonNode GameData::LoadDocument(const char* resourcePath) {
  const std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
  if (!text) {
    engine::Log::Error("Data document {} is missing", resourcePath);
    return {};
  }
  try {
    return engine::JsonNode::Parse(*text);
  } catch (const engine::JsonError& error) {
    engine::Log::Error("Data document {} cannot be read: {}", resourcePath, error.what());
    return {};
  }
}

int GameData::RollFoodPrice() const {
  // A negative price would pay out food and, at the far end, overflow the counter when charged.
  return std::clamp(generalData["Gameplay"]["RollFoodCost"].AsInt(), 0, DataLimits::kMaxAmount);
}

int GameData::WarriorStatAsInt(std::string_view warriorId, UnitStat stat) const {
  return warriorsData[warriorId]["Stats"][StatKey(stat)].AsInt();
}

namespace {

// base + step * (level - 1), clamped to the 32-bit range.
int LevelledValue(int base, int step, int level) {
  // Widening level first keeps level - 1 from overflowing. Base 100 and step 20 at level 3 give
  // 100 + 20 * 2 = 140; level 1 gives the base alone.
  const int64_t value = SaturatingSum(base, SaturatingProduct(step, int64_t{level} - 1));
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int GameData::WarriorStatAsInt(std::string_view warriorId, UnitStat stat, int level) const {
  const engine::JsonNode record = warriorsData[warriorId];
  const int base = record["Stats"][StatKey(stat)].AsInt();
  const char* stepKey = StepKey(stat);
  if (stepKey == nullptr) return base;
  return LevelledValue(base, record[stepKey].AsInt(), level);
}

int GameData::WarriorUpgradeCost(std::string_view warriorId, int level) const {
  const engine::JsonNode record = warriorsData[warriorId];
  return LevelledValue(record["UpgradeCostCoinsBase"].AsInt(), record["UpgradeCostCoinsStep"].AsInt(), level);
}

// The base keeps its fraction but the step is cut to an integer: 10.5 with step 2.5 at level 3
// gives 10.5 + 2 * 2 = 14.5, while the integer overload gives 14.
float GameData::WarriorStat(std::string_view warriorId, UnitStat stat, int level) const {
  const engine::JsonNode record = warriorsData[warriorId];
  const float base = record["Stats"][StatKey(stat)].AsFloat();
  const char* stepKey = StepKey(stat);
  if (stepKey == nullptr) return base;
  // Two 32-bit factors fit in 64 bits, so this product needs no saturation.
  const int64_t growth = int64_t{record[stepKey].AsInt()} * (int64_t{level} - 1);
  return base + static_cast<float>(growth);
}

// A level without its own "Difficulty_" record does not fall back on a neighbour; it reads as 0.
float GameData::EnemyStat(std::string_view enemyId, UnitStat stat, int difficultyLevel) const {
  const std::string difficulty = "Difficulty_" + std::to_string(difficultyLevel);
  return enemiesData[enemyId]["Stats"][difficulty][StatKey(stat)].AsFloat();
}

int64_t GameData::EnemyCoinsPerKill(std::string_view enemyId, int difficultyLevel) const {
  const int64_t coins = enemiesData[enemyId]["CoinsPerKill"].AsInt();
  // Saturating at each step matters, as the cube alone passes the signed 64-bit range from level
  // 2097152. With 2 coins at level 3 it is 27, so the result is 2 + 2 * 26 * 10 = 522.
  const int64_t cube =
      SaturatingProduct(SaturatingProduct(difficultyLevel, difficultyLevel), difficultyLevel);
  return SaturatingSum(coins, SaturatingProduct(SaturatingProduct(coins, SaturatingSum(cube, -1)), 10));
}

const GameData* GameData::Current() {
  return current;
}

void GameData::SetCurrent(const GameData* data) {
  current = data;
}
