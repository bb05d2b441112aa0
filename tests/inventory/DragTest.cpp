#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/SortingOverride.h"
#include "tests/inventory/DragFixture.h"

using engine::InputFeed;
using engine::KeyCode;
using engine::Vec2;
using testing_support::DragFixture;

namespace {

using DragTest = DragFixture;

TEST(CellUnderTest, MapsTheHeldRectangleToTheCellItsEdgesFallIn) {
  // squareSize 25, padding 15: cell c's left edge is at 7.5 + 25c; a 1 x 1 maps to c from 2.5 left of that
  // edge (inclusive) to 22.5 right of it (exclusive). Rows follow the same rule downwards.
  struct Case {
    Vec2 centre;
    Vec2 size;
    bool onSide;
    Cell expected;
  };
  const std::vector<Case> cases{
      {{20.0f, -20.0f}, {25, 25}, false, {0, 0}},    // centred on cell (0, 0)
      {{17.5f, -17.5f}, {25, 25}, false, {0, 0}},    // left and top edges 2.5 before the cell's
      {{42.5f, -42.5f}, {25, 25}, false, {1, 1}},    // exactly 22.5 past cell 0: the next cell
      {{42.49f, -42.49f}, {25, 25}, false, {0, 0}},  // just before it
      {{70.0f, -45.0f}, {25, 25}, false, {2, 1}},    // centred on cell (2, 1)
      {{-5.0f, -20.0f}, {25, 25}, false, {-1, 0}},   // centre left of the grid: outside
      {{10.0f, -20.0f}, {25, 25}, false, {-1, 0}},   // quotient in (-1, 1) truncates to 0, then -1
      {{32.5f, -20.0f}, {25, 50}, true, {0, 0}},     // a turned 1 x 2 spans two columns
      {{32.5f, -20.0f}, {25, 50}, false, {0, -1}},   // unturned, the same centre pokes above
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InventoryItem::CellUnder(c.centre, c.size, c.onSide, 25, 15), c.expected)
        << c.centre.x << ", " << c.centre.y << (c.onSide ? " turned" : "");
  }
}

TEST_F(DragTest, ASideItemDraggedOverTheGridIsHighlightedThenLandsWhereThePointerLeftIt) {
  Inventory* grid = MakeDragGrid(4, 4, 2);
  InventoryItem* potion = grid->AddItemOutSide("warrior_potion_common");
  StepFrames(20);  // the glide into the slot
  ASSERT_EQ(SlotItem(*grid, 0), potion->gameObject());

  PressAndMove(ScreenOfItem(*potion), ScreenOfCells(*grid, {2, 1}));
  EXPECT_TRUE(potion->Grabbed());
  EXPECT_EQ(grid->GrabbedItem(), potion);
  EXPECT_EQ(SlotItem(*grid, 0), nullptr);  // left its slot at pick-up
  EXPECT_EQ(potion->CellUnderItem(), (Cell{2, 1}));
  EXPECT_FALSE(grid->totalHealthChangeText->text.empty());
  ReleasePointer();

  EXPECT_FALSE(potion->Grabbed());
  EXPECT_EQ(grid->GrabbedItem(), nullptr);
  EXPECT_TRUE(InGrid(*grid, potion));
  EXPECT_EQ(CellOf(*potion), (Cell{2, 1}));
  EXPECT_EQ(grid->totalHealthText->text, std::to_string(Stat("warrior_potion_common", "healPower")));
}

TEST_F(DragTest, RTurnsTheHeldItemWhichLandsTurnedAndAFailedEndRestoresThePickUpTurn) {
  Inventory* grid = MakeDragGrid(4, 4, 1);
  InventoryItem* sword = grid->AddItemOutSide("warrior_sword_common");  // 1 x 2
  StepFrames(20);
  PressAndMove(ScreenOfItem(*sword), ScreenOfCells(*grid, {1, 1}, {2, 1}));
  InputFeed::TapKey(KeyCode::R);
  StepFrames(1);
  EXPECT_EQ(sword->width, 2);
  EXPECT_EQ(sword->height, 1);
  EXPECT_TRUE(sword->OnSide());
  EXPECT_FLOAT_EQ(sword->transform()->localEulerAngles().z, -90);
  ReleasePointer();
  EXPECT_TRUE(InGrid(*grid, sword));
  EXPECT_EQ(CellOf(*sword), (Cell{1, 1}));
  EXPECT_TRUE(sword->OnSide());

  // Picked up again and turned back, then the grid is disabled mid-hold: the hold ends with the item in its
  // cell and the turn it had at pick-up; the end of that drag, once the grid is enabled again, picks nothing
  // up.
  PressAndMove(ScreenOfItem(*sword), ScreenOfCells(*grid, {0, 0}, {1, 2}));
  InputFeed::TapKey(KeyCode::R);
  StepFrames(1);
  EXPECT_FALSE(sword->OnSide());
  grid->IsEnabled = false;
  StepFrames(1);
  EXPECT_FALSE(sword->Grabbed());
  EXPECT_EQ(grid->GrabbedItem(), nullptr);
  EXPECT_TRUE(sword->OnSide());
  EXPECT_EQ(CellOf(*sword), (Cell{1, 1}));
  EXPECT_EQ(sword->width, 2);
  grid->IsEnabled = true;
  ReleasePointer();
  StepFrames(1);
  EXPECT_FALSE(sword->Grabbed());
  EXPECT_EQ(grid->GrabbedItem(), nullptr);
}

TEST_F(DragTest, HidingTheGridWhileASideItemIsHeldSendsItBackToASlot) {
  Inventory* grid = MakeDragGrid(3, 3, 1);
  InventoryItem* potion = grid->AddItemOutSide("warrior_potion_common");
  StepFrames(20);
  PressAndMove(ScreenOfItem(*potion), ScreenOfCells(*grid, {1, 1}));
  ASSERT_TRUE(potion->Grabbed());
  grid->gameObject()->SetActive(false);
  EXPECT_FALSE(potion->Grabbed());
  EXPECT_EQ(grid->GrabbedItem(), nullptr);
  EXPECT_EQ(SlotItem(*grid, 0), potion->gameObject());
  EXPECT_FALSE(InGrid(*grid, potion));
}

TEST_F(DragTest, ASecondDragStartIsRefusedWhileAnItemIsHeld) {
  Inventory* grid = MakeDragGrid(3, 3);
  InventoryItem* first = Place(*grid, "warrior_potion_common", {0, 0});
  InventoryItem* second = Place(*grid, "warrior_shield_common", {2, 2});
  PressAndMove(ScreenOfItem(*first), ScreenOfCells(*grid, {1, 0}));
  engine::PointerEventData event;
  second->OnBeginDrag(event);
  EXPECT_FALSE(second->Grabbed());
  EXPECT_EQ(grid->GrabbedItem(), first);
  StepFrames(1);  // the refused start re-laid the grid out; the held item follows the pointer again
  ReleasePointer();
  EXPECT_EQ(CellOf(*first), (Cell{1, 0}));
  EXPECT_EQ(CellOf(*second), (Cell{2, 2}));
}

TEST_F(DragTest, ReleasingOverItemsThatDoNotMatchPushesEachOutOnceInOrderOfFirstAppearance) {
  Inventory* grid = MakeDragGrid(3, 3, 3);
  InventoryItem* held = grid->AddItemOutSide("warrior_catapult_rare");        // 2 x 2
  InventoryItem* catapult = Place(*grid, "warrior_catapult_common", {0, 0});  // 2 x 1: listed for two cells
  InventoryItem* potion = Place(*grid, "warrior_potion_common", {0, 1});
  StepFrames(20);

  PressAndMove(ScreenOfItem(*held), ScreenOfCells(*grid, {0, 0}, {2, 2}));
  ASSERT_EQ(held->CollisionItems().size(), 3u);
  EXPECT_TRUE(catapult->IsShaking());
  EXPECT_TRUE(potion->IsShaking());
  ReleasePointer();

  EXPECT_EQ(SlotItem(*grid, 0), catapult->gameObject());
  EXPECT_EQ(SlotItem(*grid, 1), potion->gameObject());
  EXPECT_EQ(SlotItem(*grid, 2), nullptr);
  for (InventoryItem* out : {catapult, potion}) {
    EXPECT_FALSE(InGrid(*grid, out));
    EXPECT_FALSE(out->IsShaking());
    EXPECT_FLOAT_EQ(out->transform()->localEulerAngles().z, 0);
    EXPECT_FLOAT_EQ(out->Picture()->transform()->localScale().x, 1);
  }
  EXPECT_TRUE(InGrid(*grid, held));
  EXPECT_EQ(CellOf(*held), (Cell{0, 0}));
  EXPECT_TRUE(held->CollisionItems().empty());
  EXPECT_FALSE(held->Collision());
  EXPECT_TRUE(log.Contains("MoveOut : warrior_catapult_common"));
}

TEST_F(DragTest, ATurnInTheLastFrameBeforeReleaseIsMeasuredAtRelease) {
  // Upright at (1, 1)-(1, 2) the sword touches nothing; turned about the same centre it covers (0, 1)-(1, 1).
  Inventory* grid = MakeDragGrid(3, 3, 1);
  InventoryItem* sword = grid->AddItemOutSide("warrior_sword_common");
  InventoryItem* potion = Place(*grid, "warrior_potion_common", {0, 1});
  StepFrames(20);
  PressAndMove(ScreenOfItem(*sword), ScreenOfCells(*grid, {1, 1}, {1, 2}));
  EXPECT_FALSE(sword->Collision());
  InputFeed::TapKey(KeyCode::R);
  StepFrames(1);
  ReleasePointer();
  EXPECT_EQ(CellOf(*sword), (Cell{0, 1}));
  EXPECT_TRUE(sword->OnSide());
  EXPECT_FALSE(InGrid(*grid, potion));
  EXPECT_EQ(SlotItem(*grid, 0), potion->gameObject());
}

TEST_F(DragTest, ItemsDestroyedDuringAHoldAreSkipped) {
  Inventory* grid = MakeDragGrid(3, 3, 1);
  InventoryItem* partner = grid->AddItemOutSide("warrior_potion_common");
  InventoryItem* held = Place(*grid, "warrior_potion_common", {0, 0});
  InventoryItem* under = Place(*grid, "warrior_shield_common", {2, 2});
  StepFrames(20);

  // A partner beside the grid that goes away before the release: no merge, the held item goes to a slot.
  PressAndMove(ScreenOfItem(*held), ScreenOfItem(*partner));
  ASSERT_EQ(held->OutsideItem(), partner);
  scene().DestroyImmediate(partner->gameObject());
  ReleasePointer();
  EXPECT_FALSE(log.Contains("Merging items"));
  EXPECT_EQ(SlotItem(*grid, 0), held->gameObject());

  // An item under the footprint that goes away: the release lands on the freed cell.
  PressAndMove(ScreenOfItem(*held), ScreenOfCells(*grid, {2, 2}));
  ASSERT_EQ(held->CollisionItems().size(), 1u);
  scene().DestroyImmediate(under->gameObject());
  ReleasePointer();
  EXPECT_TRUE(InGrid(*grid, held));
  EXPECT_EQ(CellOf(*held), (Cell{2, 2}));
  EXPECT_EQ(grid->GrabbedItem(), nullptr);
}

TEST_F(DragTest, ReleasedOutsideTheGridAnItemGoesToTheFirstFreeSlotOrStaysWhereItIsWithNone) {
  Inventory* grid = MakeDragGrid(3, 3, 1);
  InventoryItem* first = Place(*grid, "warrior_potion_common", {0, 0});
  InventoryItem* second = Place(*grid, "warrior_shield_common", {1, 0});
  const Vec2 away = ScreenOfCells(*grid, {0, 6});
  Drag(ScreenOfItem(*first), away);
  EXPECT_FALSE(InGrid(*grid, first));
  EXPECT_EQ(SlotItem(*grid, 0), first->gameObject());
  EXPECT_EQ(grid->GrabbedItem(), nullptr);
  EXPECT_FALSE(grid->SelectedItem());

  Drag(ScreenOfItem(*second), away);
  StepFrames(1);
  EXPECT_FALSE(InGrid(*grid, second));
  EXPECT_EQ(grid->GrabbedItem(), nullptr);
  EXPECT_FALSE(second->Grabbed());
  EXPECT_NEAR(ScreenOfItem(*second).y, away.y, 0.5f);
  EXPECT_TRUE(engine::Cursor::visible());
}

}  // namespace

namespace {

TEST_F(DragTest, ALandingAndAMergePunchTheItemThatResultsAndTheHeldItemDrawsOnTop) {
  Inventory* grid = MakeDragGrid(4, 4, 1);
  InventoryItem* bow = Place(*grid, "warrior_bow_common", {0, 0});
  PressAndMove(ScreenOfCells(*grid, {0, 0}, {1, 2}), ScreenOfCells(*grid, {2, 0}, {1, 2}));
  const auto* sorting = bow->gameObject()->GetComponent<engine::SortingOverride>();
  ASSERT_NE(sorting, nullptr);
  EXPECT_TRUE(sorting->enabled());
  ReleasePointer();
  EXPECT_FALSE(sorting->enabled());
  EXPECT_TRUE(bow->IsPunching());
  StepFrames(3);
  EXPECT_GT(bow->transform()->localScale().x, 1.0f);
  StepFrames(20);  // the punch is over in two half-times
  EXPECT_FALSE(bow->IsPunching());
  EXPECT_EQ(bow->transform()->localScale(), engine::Vec3::One());

  InventoryItem* other = Place(*grid, "warrior_bow_common", {0, 0});
  Drag(ScreenOfCells(*grid, {0, 0}, {1, 2}), ScreenOfCells(*grid, {2, 0}, {1, 2}));
  ASSERT_EQ(grid->items.size(), 1u);
  InventoryItem* merged = grid->items.front()->GetComponent<InventoryItem>();
  EXPECT_NE(merged, other);
  EXPECT_EQ(merged->M_item()->id_s, "warrior_bow_rare");
  EXPECT_TRUE(merged->IsPunching());
}

}  // namespace
