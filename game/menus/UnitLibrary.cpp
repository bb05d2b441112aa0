/*
 * Turns the game data and the stored warrior levels into pages of entries ready to draw. Pages
 * gathers the ids of each group, has WarriorEntry or EnemyEntry read the stats, and lets AddPaged
 * cut the group into pages. Inside an entry, the values of a row stand in the same order as its
 * columns, so both must be filled from one list of levels. Values stay as numbers; StatLabel and
 * ValueText give their wording. Nothing is cached, so a newly bought level shows after the next
 * call.
 */
#include "game/menus/UnitLibrary.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "game/data/WarriorLevelStore.h"
#include "game/foundation/StringUtilities.h"
#include "game/menus/WarriorUpgradeCellController.h"

namespace {

constexpr const char* kWarriorSpritesFolder = "Sprites/WarriorSprites/";
constexpr const char* kEnemyTemplatesFolder = "Prefabs/Enemies/";

std::string Capitalised(std::string_view word) {
  std::string text(word);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// "enemy_sword_goblin" -> "Goblin", "boss_sword_dark_lord" -> "Dark lord": what follows the type piece.
std::string KindName(std::string_view id) {
  const size_t first = id.find('_');
  const size_t second = first == std::string_view::npos ? first : id.find('_', first + 1);
  // An id with fewer than two underscores is shown whole, with its underscores kept:
  // "enemy_goblin" reads "Enemy_goblin".
  if (second == std::string_view::npos) return Capitalised(id);
  std::string name = Capitalised(id.substr(second + 1));
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// What a warrior type brings is the same stat for the units and the library; enemies act on their own
// rule: potions heal, shields only play their attack, the rest hit.
std::optional<UnitStat> EnemyPowerStat(WarriorType type) {
  switch (type) {
    case WarriorType::Potion:
      return UnitStat::HealPower;
    case WarriorType::Shield:
      return std::nullopt;
    default:
      return UnitStat::AttackDamage;
  }
}

// This order is the order of an entry's rows. A unit without a power stat gets four rows instead
// of five.
std::vector<UnitStat> RowStats(std::optional<UnitStat> power) {
  std::vector<UnitStat> stats{UnitStat::MaxHealth};
  if (power) stats.push_back(*power);
  stats.insert(stats.end(), {UnitStat::AttackRange, UnitStat::AttackCooldown, UnitStat::MoveSpeed});
  return stats;
}

std::string DifficultyCaption(int level) {
  const auto names = AllValues<DifficultyInGame>();
  // Difficulties count from 1 and the names from 0, so level 1 takes names[0]. With three names, a
  // fourth difficulty reads "Level 4".
  if (level >= 1 && level <= static_cast<int>(names.size()))
    return std::string(ToString(names[static_cast<size_t>(level - 1)]));
  return "Level " + std::to_string(level);
}

// Searches depth first, the object itself before its children, and the first match wins. The
// result points into the document, so the document must outlive it.
const nlohmann::ordered_json* FindNamed(const nlohmann::ordered_json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  if (object.value("name", std::string()) == name) return &object;
  const auto children = object.find("children");
  if (children == object.end() || !children->is_array()) return nullptr;
  for (const auto& child : *children) {
    if (const auto* found = FindNamed(child, name)) return found;
  }
  return nullptr;
}

void AddPaged(std::vector<UnitLibraryPage>& pages, const std::string& caption,
              std::vector<UnitLibraryEntry> entries, int entriesPerPage) {
  // At least one entry per page, as zero would divide by zero in the next line.
  const size_t perPage = static_cast<size_t>(std::max(1, entriesPerPage));
  // Rounds up: 11 entries at 5 a page give (11 + 4) / 5 = 3 pages. An empty group gives 4 / 5 = 0,
  // so it adds no page.
  const size_t count = (entries.size() + perPage - 1) / perPage;
  for (size_t page = 0; page < count; ++page) {
    UnitLibraryPage added;
    added.caption = count > 1 ? fmt::format("{} {}/{}", caption, page + 1, count) : caption;
    const auto begin = entries.begin() + static_cast<std::ptrdiff_t>(page * perPage);
    const auto end =
        entries.begin() + static_cast<std::ptrdiff_t>(std::min(entries.size(), (page + 1) * perPage));
    // The entries are moved out, which is fine because the vector was passed by value and the page
    // ranges do not overlap.
    added.entries.assign(std::make_move_iterator(begin), std::make_move_iterator(end));
    pages.push_back(std::move(added));
  }
}

}  // namespace

// The pointer leads into rows and is no longer valid once that vector grows or the entry goes
// away.
const UnitLibraryRow* UnitLibraryEntry::Row(UnitStat stat) const {
  for (const UnitLibraryRow& row : rows) {
    if (row.stat == stat) return &row;
  }
  return nullptr;
}

UnitLibraryEntry UnitLibrary::WarriorEntry(const GameData& data, const engine::SettingsStore* store,
                                           const std::string& warriorId) {
  UnitLibraryEntry entry;
  entry.unitId = warriorId;
  entry.tier = WarriorUpgradeCellController::TierOf(warriorId);
  const std::optional<WarriorType> type = UnitTypeFromId(warriorId);
  entry.title = Capitalised(type ? ToString(*type) : warriorId);
  if (entry.tier) entry.title += fmt::format(" ({})", ToString(*entry.tier));
  entry.picture = kWarriorSpritesFolder + warriorId;

  // The level the next warrior of this kind takes the field with, read as the units read it.
  const int level = WarriorLevelStore::Level(store, warriorId);
  std::vector<int> levels{level};
  // Adding 1 to INT_MAX would overflow, so a warrior at that level gets a single column.
  if (level < INT_MAX) levels.push_back(level + 1);
  for (int shown : levels) entry.columns.push_back("Level " + std::to_string(shown));
  const std::optional<UnitStat> power = type ? std::optional(PowerStatOf(*type)) : std::nullopt;
  for (UnitStat stat : RowStats(power)) {
    UnitLibraryRow row{stat, {}};
    for (int shown : levels) row.values.push_back(data.WarriorStat(warriorId, stat, shown));
    entry.rows.push_back(std::move(row));
  }
  return entry;
}

UnitLibraryEntry UnitLibrary::EnemyEntry(const GameData& data, const std::string& enemyId,
                                         std::string picture) {
  UnitLibraryEntry entry;
  entry.unitId = enemyId;
  const std::optional<WarriorType> type = UnitTypeFromId(enemyId);
  entry.title = KindName(enemyId);
  if (type) entry.title += fmt::format(" ({})", ToString(*type));
  entry.picture = std::move(picture);

  const engine::JsonNode stats = data.enemiesData[enemyId]["Stats"];
  std::vector<int> difficulties;
  // Counts up until the first missing number, so a record with Difficulty_1 and Difficulty_3 shows
  // one column.
  for (int level = 1; !stats["Difficulty_" + std::to_string(level)].IsNull(); ++level)
    difficulties.push_back(level);
  for (int level : difficulties) entry.columns.push_back(DifficultyCaption(level));
  for (UnitStat stat : RowStats(type ? EnemyPowerStat(*type) : std::nullopt)) {
    UnitLibraryRow row{stat, {}};
    for (int level : difficulties) row.values.push_back(data.EnemyStat(enemyId, stat, level));
    entry.rows.push_back(std::move(row));
  }
  return entry;
}

std::vector<std::string> UnitLibrary::BossIds(const GameData& data) {
  std::vector<std::string> bosses;
  const engine::JsonNode worlds = data.enemySpawnData["Worlds"];
  for (const std::string& world : worlds.Keys()) {
    const std::string boss = worlds[world]["Boss_Wave"]["BossType"].AsString();
    // The search before adding keeps the place of a boss's first world when later worlds name it
    // again.
    if (!boss.empty() && std::find(bosses.begin(), bosses.end(), boss) == bosses.end())
      bosses.push_back(boss);
  }
  return bosses;
}

std::vector<UnitLibraryPage> UnitLibrary::Pages(const GameData& data, const engine::SettingsStore* store,
                                                int entriesPerPage) {
  std::vector<UnitLibraryPage> pages;
  for (WarriorTier tier : AllValues<WarriorTier>()) {
    std::vector<UnitLibraryEntry> warriors;
    for (const std::string& id : data.warriorsData.Keys()) {
      // TierOf gives an optional, and an empty one never equals a tier, so an id without a tier
      // drops out here.
      if (UnitTypeFromId(id) && WarriorUpgradeCellController::TierOf(id) == tier)
        warriors.push_back(WarriorEntry(data, store, id));
    }
    AddPaged(pages, fmt::format("{} warriors", ToString(tier)), std::move(warriors), entriesPerPage);
  }

  const std::vector<std::string> bossIds = BossIds(data);
  std::vector<UnitLibraryEntry> enemies;
  std::vector<UnitLibraryEntry> bosses;
  for (const std::string& id : data.enemiesData.Keys()) {
    if (!UnitTypeFromId(id)) continue;
    // The spawn data decides who is a boss, not the id's prefix. Both groups keep the order of the
    // enemy document.
    const bool isBoss = std::find(bossIds.begin(), bossIds.end(), id) != bossIds.end();
    (isBoss ? bosses : enemies).push_back(EnemyEntry(data, id, BodySprite(kEnemyTemplatesFolder + id)));
  }
  AddPaged(pages, "Enemies", std::move(enemies), entriesPerPage);
  AddPaged(pages, "Boss", std::move(bosses), entriesPerPage);
  return pages;
}

std::string UnitLibrary::BodySprite(const std::string& templatePath) {
  // This pointer has to stay in scope, as body below points into the document it holds.
  const std::shared_ptr<const engine::Template> loaded = engine::Resources::LoadTemplate(templatePath);
  if (!loaded) return {};
  const nlohmann::ordered_json* body = FindNamed(loaded->document(), "Body");
  if (body == nullptr || !body->contains("components") || !(*body)["components"].is_array()) return {};
  for (const auto& component : (*body)["components"]) {
    // The first SpriteRenderer decides, even when it names no sprite; the result is then empty.
    if (component.is_object() && component.value("type", std::string()) == "SpriteRenderer")
      return component.value("sprite", std::string());
  }
  return {};
}

std::string_view UnitLibrary::StatLabel(UnitStat stat) {
  switch (stat) {
    case UnitStat::MaxHealth:
      return "Health";
    case UnitStat::AttackDamage:
      return "Attack";
    case UnitStat::HealPower:
      return "Heal";
    case UnitStat::ShieldPower:
      return "Shield";
    case UnitStat::AttackRange:
      return "Range";
    case UnitStat::AttackCooldown:
      return "Cooldown";
    case UnitStat::MoveSpeed:
      return "Speed";
  }
  return {};
}

std::string UnitLibrary::ValueText(float value) {
  // Has to come before the cast to int below, which is undefined for NaN and infinity.
  if (!std::isfinite(value)) return "-";
  const float whole = std::round(value);
  // The tolerance takes in values that two decimals would show as whole: 2.996 reads "3". The
  // upper bound keeps the cast within the range of a 32-bit int.
  if (std::fabs(value - whole) < 0.005f && std::fabs(whole) < 2.0e9f)
    return BrindlewoodGames::StringUtilities::intToVisualString(static_cast<int>(whole), "n0");
  // Two decimals first, then the trailing zeros go: 2.5 becomes "2.50" and reads "2.5", while 1.25
  // stays as it is.
  std::string text = fmt::format("{:.2f}", value);
  while (text.back() == '0') text.pop_back();
  return text;
}
