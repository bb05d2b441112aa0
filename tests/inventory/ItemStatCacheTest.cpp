// Items keep their stat from set-up so a drag step reads no documents; the kept value must still follow
// the documents the game manager publishes.
#include <gtest/gtest.h>

#include "tests/support/InventoryFixture.h"

using testing_support::InventoryFixture;

namespace {

using ItemStatCacheTest = InventoryFixture;

TEST_F(ItemStatCacheTest, AnItemSetUpBeforeTheDocumentsLoadCountsOnceTheyAre) {
  Inventory* grid = MakeGrid(4, 4);
  // A second manager publishes its documents at creation and parses them only when first active.
  Create("LaterManager")->AddComponent<GameManagerController>();
  InventoryItem* sword = grid->AddItem("warrior_sword_common", Cell{0, 0});
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->PowerStat(), 0);
  StepFrames(1);
  EXPECT_EQ(sword->PowerStat(), 14);
  EXPECT_EQ(grid->TotalDamage(), 14);
}

TEST_F(ItemStatCacheTest, ItemsCountNothingWithoutDocumentsAndNothingWithoutAType) {
  Inventory* grid = MakeGrid(4, 4);
  InventoryItem* potion = Place(*grid, "warrior_potion_common", {0, 0});
  EXPECT_EQ(potion->PowerStat(), 12);
  scene().Destroy(scene().Find("GameManager"));
  StepFrames(1);
  EXPECT_EQ(potion->PowerStat(), 0);
  EXPECT_EQ(grid->TotalHealth(), 0);
  InventoryItem unset;
  EXPECT_EQ(unset.PowerStat(), 0);
}

}  // namespace
