// What the tooltip and the character screen tell of an item: name, tier, stat, and the stat at the level
// bought for that warrior; and the character screen's totals and item lines.
#include <gtest/gtest.h>

#include "engine/data/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/inventory/CharacterScreen.h"
#include "game/inventory/ItemList.h"
#include "game/inventory/ItemStats.h"
#include "tests/support/InventoryFixture.h"
#include "tests/support/TempDirectory.h"

using testing_support::InventoryFixture;

namespace {

// Gives each test a settings store of its own in a temporary directory, so levels bought in one
// test do not reach another.
class ItemStatsTest : public InventoryFixture {
 protected:
  ItemStatsTest() : store(directory.Path()) {
    engine::SettingsStore::SetCurrent(&store);
    StepFrames(1);  // the game manager reads its documents
  }
  // The current store is a global pointer to a member, so it is cleared before that member is
  // destroyed.
  ~ItemStatsTest() override { engine::SettingsStore::SetCurrent(nullptr); }

  // Both dereferences need an identifier that is in the catalogue; there is no check for a missing
  // one.
  static const Item& Record(const char* id) { return *ItemList::FindOrFirst(*ItemList::GetIntId(id)); }
  static engine::JsonNode Warrior(const char* id) {
    return GameManagerController::instance->warriorsData[id];
  }

  // Has to be declared before the store, which is built from its path; members are built in this
  // order and destroyed in reverse, so the directory also outlasts the store.
  testing_support::TempDirectory directory;
  engine::SettingsStore store;
};

TEST_F(ItemStatsTest, EachTypeShowsItsOwnStatAtLevelOneAndAtTheBoughtLevel) {
  struct Case {
    const char* id;
    const char* statKey;
    const char* label;
    const char* tier;
    int level;  // 0: never bought
  };
  const Case cases[] = {
      {"warrior_bow_common", "attackDamage", "Damage", "Common", 0},
      {"warrior_catapult_rare", "attackDamage", "Damage", "Rare", 3},
      {"warrior_potion_epic", "healPower", "Heal", "Epic", 2},
      {"warrior_shield_common", "shieldPower", "Shield", "Common", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Level 0 writes nothing, so that case covers a warrior without a stored level, which counts
    // as level 1.
    if (c.level > 0) store.SetInt(std::string(c.id) + "_Level", c.level);
    const ItemStats stats = ItemStats::Of(Record(c.id));
    const int base = Warrior(c.id)["Stats"][c.statKey].AsInt();
    const int level = c.level > 0 ? c.level : 1;
    EXPECT_EQ(stats.name, Record(c.id).name);
    EXPECT_EQ(stats.tier, c.tier);
    EXPECT_STREQ(stats.statLabel, c.label);
    EXPECT_EQ(stats.baseValue, base);
    EXPECT_EQ(stats.level, level);
    // Level 1 is the base value and each further level adds one step, so level 3 is the base plus
    // two steps.
    EXPECT_EQ(stats.levelValue, base + Warrior(c.id)["UpgradeDamageStep"].AsInt() * (level - 1));
    EXPECT_EQ(stats.Describe(), Record(c.id).name + "\n" + c.tier + " \u00b7 " + c.label + " " +
                                    std::to_string(base) + "\nLevel " + std::to_string(level) + ": " +
                                    c.label + " " + std::to_string(stats.levelValue));
  }
}

TEST_F(ItemStatsTest, AStoredLevelBelowOneCountsAsLevelOne) {
  // Used as it stands, -4 would take five steps off the base value.
  store.SetInt("warrior_bow_common_Level", -4);
  const ItemStats stats = ItemStats::Of(Record("warrior_bow_common"));
  EXPECT_EQ(stats.level, 1);
  EXPECT_EQ(stats.levelValue, stats.baseValue);
}

TEST_F(ItemStatsTest, TheCharacterScreenShowsTheTotalsAndOneLinePerKindOfGridItemWhenOpened) {
  Inventory* grid = MakeGrid(4, 4);
  engine::GameObject* panel = Create("Panel", canvas);
  panel->AddComponent<engine::RectTransform>();
  auto* screen = panel->AddComponent<CharacterScreen>();
  screen->inventory = grid;
  screen->totalsText = Label("Totals", panel);
  screen->itemsText = Label("Items", panel);
  panel->SetActive(false);
  StepFrames(1);

  screen->Open();
  // An empty grid gets a sentence of its own instead of a blank list.
  EXPECT_EQ(screen->itemsText->text, "The backpack is empty.");
  Place(*grid, "warrior_bow_common", {0, 0});
  Place(*grid, "warrior_shield_common", {1, 0});
  Place(*grid, "warrior_bow_common", {2, 0});
  store.SetInt("warrior_shield_common_Level", 2);
  // The texts are filled in when the screen opens, so it is closed and opened again to take in the
  // new items and the bought level.
  screen->Close();
  screen->Open();
  const ItemStats bow = ItemStats::Of(Record("warrior_bow_common"));
  const ItemStats shield = ItemStats::Of(Record("warrior_shield_common"));
  // Health is 0 because no potion was placed.
  EXPECT_EQ(screen->totalsText->text, "Damage " + std::to_string(grid->TotalDamage()) +
                                          "    Health 0    Shield " + std::to_string(grid->TotalShield()));
  // The two bows share a line although the shield was placed between them, and lines follow the
  // first item of each kind. The value after x2 is that of one bow at its level, not the sum of
  // both.
  EXPECT_EQ(screen->itemsText->text, bow.name + " x2: Damage " + std::to_string(bow.levelValue) +
                                         " (level 1)\n" + shield.name + ": Shield " +
                                         std::to_string(shield.levelValue) + " (level 2)");
}

}  // namespace
