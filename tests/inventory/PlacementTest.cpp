/*
 * Checks the cell rules of the grid by calling Inventory directly, with no pointer involved. Two
 * notions of overlap are kept apart: automatic placement goes by bounding rectangles, while
 * CheckCollision goes by the cells a shape really fills. The remaining tests make sure that the
 * item list, the damage label, the side area and the live objects stay in step when items are
 * added, removed, refreshed or cleared. Live objects are counted after a stepped frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/support/InventoryFixture.h"

using engine::Ref;
using testing_support::InventoryFixture;

namespace {

using PlacementTest = InventoryFixture;

constexpr int kPotionCommon = 10;  // 1 x 1 in the shipped catalogue

TEST_F(PlacementTest, OneByOneItemsFillRowsLeftToRightThenNoneFitsAndNothingIsLeft) {
  Inventory* grid = MakeGrid(3, 2);
  // Columns advance before rows, so the six items fill the 3 x 2 grid one row at a time.
  const std::vector<Cell> expected{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  for (const Cell& cell : expected) {
    InventoryItem* item = grid->AddItem(kPotionCommon);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ((Cell{item->positionx, item->positiony}), cell);
  }
  EXPECT_EQ(grid->AddItem(kPotionCommon), nullptr);
  StepFrames(1);
  EXPECT_EQ(grid->items.size(), 6u);
  // Six objects for six successes: the refused seventh add leaves none behind.
  EXPECT_EQ(LiveItemObjects(), 6);
}

TEST_F(PlacementTest, BoundingRectanglesDecideAutomaticPlacement) {
  // A 2 x 1 item finds no place in a 3 x 1 row whose middle is taken, though both ends are free.
  Inventory* row = MakeGrid(3, 1);
  Place(*row, "warrior_potion_common", {1, 0});
  // The item could start at column 0 or column 1, and both positions include the taken column 1.
  EXPECT_EQ(row->AddItem(7), nullptr);  // catapult common, 2 x 1
  StepFrames(1);
  EXPECT_EQ(LiveItemObjects(), 1);
}

TEST_F(PlacementTest, AnLShapeBlocksItsBoundingRectangleForPlacementButOnlyItsCellsForDragging) {
  Inventory* grid = MakeGrid(2, 2);
  InventoryItem* ell =
      Place(*grid, "warrior_bow_rare", {0, 0});  // LShapeRight 2 x 2: the cell (1, 0) is empty
  ASSERT_EQ(ell->Shape, InventoryShapes::LShapeRight);
  // The bow's bounding rectangle fills the whole 2 x 2 grid, so the potion is refused although it
  // would fit into the empty corner.
  InventoryItem* potion = grid->AddItem(kPotionCommon);
  EXPECT_EQ(potion, nullptr);

  // Place accepts a cell that is already taken, here by the bow. The potion is appended to the
  // list, which is why removing the last entry takes out just this one.
  InventoryItem* held = Place(*grid, "warrior_potion_common", {0, 0});
  grid->items.pop_back();  // held from outside: not a grid member
  std::vector<Ref<InventoryItem>> collisions;
  // The place to test is given in the call, so the potion's own stored cell (0, 0) does not
  // matter. The corner (1, 0) is free, whereas (1, 1) belongs to the bow.
  EXPECT_FALSE(grid->CheckCollision(*held, 1, 0, collisions));
  EXPECT_TRUE(collisions.empty());
  EXPECT_TRUE(grid->CheckCollision(*held, 1, 1, collisions));
  ASSERT_EQ(collisions.size(), 1u);
  EXPECT_EQ(collisions[0].Get(), ell);
}

TEST_F(PlacementTest, AnItemSharingTwoCellsIsListedTwice) {
  Inventory* grid = MakeGrid(3, 3);
  InventoryItem* low = Place(*grid, "warrior_catapult_common", {0, 0});  // 2 x 1
  InventoryItem* held = Place(*grid, "warrior_catapult_rare", {1, 1});   // 2 x 2
  std::vector<Ref<InventoryItem>> collisions;
  // At (0, 0) the 2 x 2 item would cover both cells of the 2 x 1 one, which gives two entries for
  // the same item. Callers that want distinct items have to allow for that.
  EXPECT_TRUE(grid->CheckCollision(*held, 0, 0, collisions));
  ASSERT_EQ(collisions.size(), 2u);
  EXPECT_EQ(collisions[0].Get(), low);
  EXPECT_EQ(collisions[1].Get(), low);
  EXPECT_FALSE(grid->CheckCollision(*held, 1, 1, collisions));  // itself does not count
  // Each call starts the list anew: the two entries found above are gone.
  EXPECT_TRUE(collisions.empty());
}

TEST_F(PlacementTest, AnItemWithoutAFootprintCollidesByItsBoundingRectangle) {
  Inventory* grid = MakeGrid(4, 4);
  InventoryItem* odd = Place(*grid, "warrior_catapult_rare", {0, 0});
  // Changed after placing, so the item keeps its 2 x 2 size but has a shape for which no footprint
  // exists.
  odd->Shape = InventoryShapes::LShapeLeft;
  InventoryItem* held = Place(*grid, "warrior_potion_common", {3, 3});
  std::vector<Ref<InventoryItem>> collisions;
  // The rectangle spans columns 0 and 1, so (1, 0) hits it even though no footprint says which
  // cells are filled. Column 2 is the first one beyond it.
  EXPECT_TRUE(grid->CheckCollision(*held, 1, 0, collisions));
  ASSERT_EQ(collisions.size(), 1u);
  EXPECT_EQ(collisions[0].Get(), odd);
  EXPECT_FALSE(grid->CheckCollision(*held, 2, 0, collisions));
  // Its own footprint is still required.
  EXPECT_THROW(grid->CheckCollision(*odd, 2, 2, collisions), std::logic_error);
}

TEST_F(PlacementTest, RectangleCollisionsNameAMergePartnerOfTheSameRecordUnlessEpic) {
  Inventory* grid = MakeGrid(4, 4);
  InventoryItem* rare = Place(*grid, "warrior_catapult_rare", {0, 0});
  Place(*grid, "warrior_catapult_epic", {0, 2});  // 3 x 2
  InventoryItem* otherRare = Place(*grid, "warrior_catapult_rare", {2, 0});
  // Overlaps the first epic on purpose, as Place does not refuse that.
  InventoryItem* otherEpic = Place(*grid, "warrior_catapult_epic", {1, 2});
  Ref<InventoryItem> matching;
  // Columns 1 and 2 are tested. Column 1 belongs to the other rare catapult, while column 2
  // belongs to the asking item, which does not match itself.
  EXPECT_TRUE(grid->CheckCollisions(otherRare->gameObject(), 1, 0, 2, 2, matching));
  EXPECT_EQ(matching.Get(), rare);
  EXPECT_TRUE(grid->CheckCollisions(otherEpic->gameObject(), 0, 2, 3, 2, matching));
  // The reference still held the rare item from the call before, so a search without a partner has
  // to reset it.
  EXPECT_FALSE(matching);
  EXPECT_TRUE(grid->CheckCollisions(otherRare->gameObject(), 0, 2, 1, 1, matching));
  EXPECT_FALSE(matching);  // another record
}

TEST_F(PlacementTest, Bounds) {
  Inventory* grid = MakeGrid(3, 2);
  struct Case {
    int x, y, w, h;
    bool inside;
  };
  // A rectangle may touch the far edge but not pass it: from column 1 a width of 2 ends at 3 and
  // fits, from column 2 it would end at 4. Negative starts are outside on either axis.
  for (const Case& c :
       {Case{-1, 0, 1, 1, false}, Case{1, 0, 2, 1, true}, Case{2, 0, 2, 1, false}, Case{0, 1, 1, 1, true},
        Case{0, 2, 1, 1, false}, Case{0, -1, 1, 1, false}, Case{0, 0, 3, 2, true}}) {
    EXPECT_EQ(grid->CheckInsideBounds(c.x, c.y, c.w, c.h), c.inside)
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST_F(PlacementTest, FailedAddsCreateNothing) {
  Inventory* grid = MakeGrid(3, 3);
  // The first add fails on an unknown identifier, the second on a number looked up in an emptied
  // catalogue.
  EXPECT_EQ(grid->AddItem("warrior_dragon_common", {0, 0}), nullptr);
  ItemList::Clear();
  EXPECT_EQ(grid->AddItem(1), nullptr);
  StepFrames(1);
  EXPECT_EQ(LiveItemObjects(), 0);
  EXPECT_TRUE(grid->items.empty());
}

TEST_F(PlacementTest, TheThirdFormTakesAnItemInOnceAndKeepsTheSideAreaOnTop) {
  Inventory* grid = MakeGrid(3, 3, 2);
  InventoryItem* item = Place(*grid, "warrior_sword_common", {0, 0});
  // Emptying the list and moving the item under a slot turns it into a side item, while its stored
  // cell stays (0, 0).
  grid->items.clear();
  item->transform()->SetParent(grid->NonInventoryParent->GetChild(0), true);
  grid->AddItem(*item);
  grid->AddItem(*item);
  EXPECT_EQ(grid->items.size(), 1u);
  EXPECT_EQ(item->transform()->parent(), grid->transform());
  // The item has just become a child of the grid, so the side area must be put last again to stay
  // in front of it.
  EXPECT_EQ(grid->NonInventoryParent->GetSiblingIndex(), grid->transform()->childCount() - 1);
  // The damage of one sword. An item listed twice would count twice and show 28.
  EXPECT_EQ(grid->totalDamageText->text, "14");
}

TEST_F(PlacementTest, RemovingRefreshingAndClearing) {
  Inventory* grid = MakeGrid(3, 3, 2);
  InventoryItem* sword = Place(*grid, "warrior_sword_common", {0, 0});
  InventoryItem* bow = Place(*grid, "warrior_bow_common", {1, 0});
  grid->RemoveItem(*sword);
  EXPECT_EQ(grid->items.size(), 1u);
  // The label already shows the bow's damage alone, before the frame that precedes the object
  // count.
  EXPECT_EQ(grid->totalDamageText->text, "10");
  StepFrames(1);
  EXPECT_EQ(LiveItemObjects(), 1);

  grid->SetSquareSize(40);
  grid->RefreshInventory();
  auto* rect = dynamic_cast<engine::RectTransform*>(bow->transform());
  // The bow is 1 x 2 cells, so squares of 40 make it 40 wide and 80 high.
  EXPECT_EQ(rect->sizeDelta(), (engine::Vec2{40, 80}));

  InventoryItem* aside = Place(*grid, "warrior_shield_common", {2, 2});
  // Taken off the list and put under slot 1, the shield becomes a side item, so the clearing below
  // has both areas to empty.
  grid->items.pop_back();
  aside->transform()->SetParent(grid->NonInventoryItemSlots()[1].Get(), true);
  grid->ClearInventory();
  EXPECT_TRUE(grid->items.empty());
  EXPECT_EQ(grid->NonInventoryItemSlots()[1]->childCount(), 0);
  EXPECT_EQ(grid->totalDamageText->text, "0");
  StepFrames(1);
  EXPECT_EQ(LiveItemObjects(), 0);
}

}  // namespace
