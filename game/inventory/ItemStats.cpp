/*
 * Gathers the figures shown for one item record and formats them as three lines of text. Of takes
 * type and tier from the record's id_s, then reads the stat at base and at the stored level from
 * the current game data; without that data, level and values keep their defaults.
 */
#include "game/inventory/ItemStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

#include "engine/data/SettingsStore.h"
#include "game/Types.h"
#include "game/data/GameData.h"

namespace {

struct StatOfType {
  const char* label;
};

StatOfType StatFor(std::optional<WarriorType> type) {
  // An empty optional equals neither value, so an identifier without a type is labelled Damage; Of
  // looks its stat up as a Sword's.
  if (type == WarriorType::Potion) return {"Heal"};
  if (type == WarriorType::Shield) return {"Shield"};
  return {"Damage"};
}

std::string TierName(const std::string& id) {
  const size_t last = id.rfind('_');
  // The tier is whatever follows the last underscore: "warrior_bow_epic" gives "epic", then
  // "Epic". A piece that does not parse as a tier yields an empty string, and Describe then drops
  // the tier and its dot.
  if (last == std::string::npos) return {};
  std::string piece = id.substr(last + 1);
  if (!piece.empty()) piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
  return Parse<WarriorTier>(piece) ? piece : std::string{};
}

}  // namespace

ItemStats ItemStats::Of(const Item& record) {
  const std::optional<WarriorType> type = UnitTypeFromId(record.id_s);
  const StatOfType stat = StatFor(type);
  ItemStats stats{record.name, TierName(record.id_s), stat.label};
  if (const GameData* data = GameData::Current()) {
    const UnitStat power = PowerStatOf(type.value_or(WarriorType::Sword));
    stats.baseValue = data->WarriorStatAsInt(record.id_s, power);
    if (const engine::SettingsStore* store = engine::SettingsStore::Current())
      stats.level = std::max(1, store->GetInt(record.id_s + "_Level", 1));
    const double raised = data->WarriorStat(record.id_s, power, stats.level);
    // Clamped before the cast because converting a double outside int's range is undefined
    // behaviour.
    stats.levelValue = static_cast<int>(
        std::clamp<double>(raised, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  return stats;
}

std::string ItemStats::Describe() const {
  const std::string header = tier.empty() ? fmt::format("{} {}", statLabel, baseValue)
                                          : fmt::format("{} \u00b7 {} {}", tier, statLabel, baseValue);
  return fmt::format("{}\n{}\nLevel {}: {} {}", name, header, level, statLabel, levelValue);
}
