#include "game/inventory/ItemStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/data/SettingsStore.h"
#include "game/Types.h"
#include "game/flow/GameManagerController.h"

namespace {

struct StatOfType {
  const char* key;
  const char* label;
};

StatOfType StatFor(std::optional<WarriorType> type) {
  if (type == WarriorType::Potion) return {"healPower", "Heal"};
  if (type == WarriorType::Shield) return {"shieldPower", "Shield"};
  return {"attackDamage", "Damage"};
}

std::string TierName(const std::string& id) {
  const size_t last = id.rfind('_');
  if (last == std::string::npos) return {};
  std::string piece = id.substr(last + 1);
  if (!piece.empty()) piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
  return Parse<WarriorTier>(piece) ? piece : std::string{};
}

}  // namespace

ItemStats ItemStats::Of(const Item& record) {
  const StatOfType stat = StatFor(UnitTypeFromId(record.id_s));
  ItemStats stats{record.name, TierName(record.id_s), stat.label};
  if (GameManagerController::instance != nullptr) {
    const engine::JsonNode warrior = GameManagerController::instance->warriorsData[record.id_s];
    stats.baseValue = warrior["Stats"][stat.key].AsInt();
    if (const engine::SettingsStore* store = engine::SettingsStore::Current())
      stats.level = std::max(1, store->GetInt(record.id_s + "_Level", 1));
    const int64_t raised =
        int64_t{stats.baseValue} + int64_t{warrior["UpgradeDamageStep"].AsInt()} * (stats.level - 1);
    stats.levelValue = static_cast<int>(
        std::clamp<int64_t>(raised, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  return stats;
}

std::string ItemStats::Describe() const {
  const std::string header = tier.empty() ? fmt::format("{} {}", statLabel, baseValue)
                                          : fmt::format("{} \u00b7 {} {}", tier, statLabel, baseValue);
  return fmt::format("{}\n{}\nLevel {}: {} {}", name, header, level, statLabel, levelValue);
}
