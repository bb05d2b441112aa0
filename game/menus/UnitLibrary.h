#pragma once
// What the main menu's unit library shows, read from the data documents through the same readers the units
// use: every warrior at its bought level and the next, every enemy kind at each difficulty, and the boss.
// Nothing here is typed by hand, so a tuned document shows in the library as soon as it ships.
//   for (const UnitLibraryPage& page : UnitLibrary::Pages(*GameData::Current(), store, 5)) ...
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Types.h"
#include "game/data/GameData.h"

namespace engine {
class SettingsStore;
}

// One stat of an entry, with its value in each of the entry's columns.
struct UnitLibraryRow {
  UnitStat stat = UnitStat::MaxHealth;
  std::vector<float> values;
};

struct UnitLibraryEntry {
  std::string unitId;
  std::string title;                 // "Sword (Rare)", "Goblin (Sword)"
  std::string picture;               // sprite resource path
  std::optional<WarriorTier> tier;   // warriors only: the tier their picture sits on
  std::vector<std::string> columns;  // "Level 3", "Level 4" | "Easy", "Medium", "Hard"
  std::vector<UnitLibraryRow> rows;

  // The row of `stat`; null when this kind of unit does not use it.
  const UnitLibraryRow* Row(UnitStat stat) const;
};

struct UnitLibraryPage {
  std::string caption;  // "Common warriors", "Enemies 1/2", "Boss"
  std::vector<UnitLibraryEntry> entries;
};

class UnitLibrary {
 public:
  UnitLibrary() = delete;

  // A warrior at its stored level and the level after (one column at the top level).
  static UnitLibraryEntry WarriorEntry(const GameData& data, const engine::SettingsStore* store,
                                       const std::string& warriorId);
  // An enemy or the boss at every difficulty its record describes ("Difficulty_1", "Difficulty_2", ...).
  // `picture` is the sprite its template draws its body with.
  static UnitLibraryEntry EnemyEntry(const GameData& data, const std::string& enemyId, std::string picture);
  // The boss types the spawn document names, in world order, without repeats.
  static std::vector<std::string> BossIds(const GameData& data);
  // Warriors by tier, then the enemies, then the boss; a group longer than `entriesPerPage` spreads over
  // several pages. Identifiers that name no unit type (or, for warriors, no tier) are left out.
  static std::vector<UnitLibraryPage> Pages(const GameData& data, const engine::SettingsStore* store,
                                            int entriesPerPage);

  // The sprite the template at `templatePath` draws its "Body" with; empty when it has none.
  static std::string BodySprite(const std::string& templatePath);
  // "Health", "Attack", "Heal", "Shield", "Range", "Cooldown", "Speed".
  static std::string_view StatLabel(UnitStat stat);
  // A stat as the player reads it: whole numbers grouped ("1,250"), others with at most two decimals.
  static std::string ValueText(float value);
};
