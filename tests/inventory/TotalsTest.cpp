/*
 * Checks the three inventory totals (damage, health and shield) as the labels show them, along
 * with the small change labels that preview a move. The tests place warriors on a grid, call the
 * update or preview method, and compare what the labels say. A preview adds the held item and
 * subtracts the items that would leave, and it leaves the totals alone until an item really lands
 * on the grid.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/foundation/UiPalette.h"
#include "tests/support/InventoryFixture.h"

using engine::Ref;
using testing_support::InventoryFixture;

namespace {

class TotalsTest : public InventoryFixture {
 protected:
  // Folds visibility and text into one value, so stale text on a switched-off label cannot pass
  // for a shown change.
  static std::string Shown(const engine::Ref<engine::Text>& label) {
    return label->gameObject()->activeSelf() ? label->text : "hidden";
  }
  // The order is damage, health, shield, the same as in Totals, and the expected lists below
  // depend on it.
  std::vector<std::string> Changes(Inventory& grid) {
    return {Shown(grid.totalDamageChangeText), Shown(grid.totalHealthChangeText),
            Shown(grid.totalShieldChangeText)};
  }
  std::vector<std::string> Totals(Inventory& grid) {
    return {grid.totalDamageText->text, grid.totalHealthText->text, grid.totalShieldText->text};
  }
};

TEST_F(TotalsTest, EachTypeCountsTowardItsOwnTotal) {
  Inventory* grid = MakeGrid(6, 6);
  grid->UpdateTotalValues();
  EXPECT_EQ(Totals(*grid), (std::vector<std::string>{"0", "0", "0"}));
  Place(*grid, "warrior_sword_common", {0, 0});     // 14 damage
  Place(*grid, "warrior_bow_common", {1, 0});       // 10 damage
  Place(*grid, "warrior_catapult_common", {2, 0});  // 22 damage
  Place(*grid, "warrior_potion_common", {4, 0});    // 12 healing
  Place(*grid, "warrior_shield_common", {5, 0});    // 10 shield
  // 14 + 10 + 22 = 46: sword, bow and catapult all feed the damage total.
  EXPECT_EQ(grid->TotalDamage(), 46);
  EXPECT_EQ(grid->TotalHealth(), 12);
  EXPECT_EQ(grid->TotalShield(), 10);
  // The test makes no further UpdateTotalValues call after the placements, so placing an item has
  // to refresh the labels.
  EXPECT_EQ(Totals(*grid), (std::vector<std::string>{"46", "12", "10"}));
}

TEST_F(TotalsTest, PreviewsShowTheChangeOfAMoveAndLandingHidesThem) {
  Inventory* grid = MakeGrid(6, 6);
  InventoryItem* bow = Place(*grid, "warrior_bow_common", {0, 0});
  InventoryItem* shield = Place(*grid, "warrior_shield_common", {1, 0});
  InventoryItem* sword = Place(*grid, "warrior_sword_common", {2, 0});
  InventoryItem* potion = Place(*grid, "warrior_potion_common", {3, 0});
  // Takes the last two placed items off the list, which leaves bow and shield as the grid's
  // content.
  grid->items.pop_back();  // sword and potion are held from the side area
  grid->items.pop_back();

  grid->UpdateTotalValuesChange(sword, {});
  EXPECT_EQ(Changes(*grid), (std::vector<std::string>{"+14", "hidden", "hidden"}));

  const std::vector<Ref<InventoryItem>> leaving{bow};
  // With no held item only the leaving list counts, so the bow's 10 damage reads as -10.
  grid->UpdateTotalValuesChange(nullptr, leaving);
  EXPECT_EQ(Changes(*grid), (std::vector<std::string>{"-10", "hidden", "hidden"}));

  const std::vector<Ref<InventoryItem>> pushed{shield};
  // One call can move two totals: the potion brings 12 health while the shield it pushes out takes
  // 10 away.
  grid->UpdateTotalValuesChange(potion, pushed);
  EXPECT_EQ(Changes(*grid), (std::vector<std::string>{"hidden", "+12", "-10"}));
  // A raise and a drop read apart at a glance, in the palette's colours.
  using BrindlewoodGames::UiPalette;
  EXPECT_EQ(grid->totalHealthChangeText->color, UiPalette::ColorOf(UiPalette::Role::Gain));
  EXPECT_EQ(grid->totalShieldChangeText->color, UiPalette::ColorOf(UiPalette::Role::Loss));
  EXPECT_NE(UiPalette::ColorOf(UiPalette::Role::Gain), UiPalette::ColorOf(UiPalette::Role::Loss));

  // A grid item held over its own cells changes nothing.
  grid->UpdateTotalValuesChange(bow, {});
  EXPECT_EQ(Changes(*grid), (std::vector<std::string>{"hidden", "hidden", "hidden"}));

  grid->UpdateTotalValuesChange(sword, {});
  // The bow's 10 and the landed sword's 14 make 24. Health stays 0 because the potion was taken
  // off the list earlier and never added back.
  grid->AddItem(*sword);
  EXPECT_EQ(Changes(*grid), (std::vector<std::string>{"hidden", "hidden", "hidden"}));
  EXPECT_EQ(Totals(*grid), (std::vector<std::string>{"24", "0", "10"}));
}

}  // namespace
