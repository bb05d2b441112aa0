#pragma once
// What the player is told about one warrior item: its name, tier, the stat its type brings to the totals,
// and that stat at the warrior's bought level (warriors document and stored level, as the battle reads them).
#include <string>

#include "game/inventory/Item.h"

struct ItemStats {
  std::string name;
  std::string tier;       // "Common", "Rare", "Epic"; empty when the identifier names none
  const char* statLabel;  // "Damage", "Heal", "Shield"
  int baseValue = 0;      // at level 1
  int level = 1;
  int levelValue = 0;  // base + the record's "UpgradeDamageStep" for each level above 1

  static ItemStats Of(const Item& record);
  // "Common Bow", "Common · Damage 14", "Level 3: Damage 16", one per line.
  std::string Describe() const;
};
