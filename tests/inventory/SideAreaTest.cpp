/*
 * Covers the slots beside the grid and the operations that move items between the two: sending
 * out, clearing, sorting and dropping into the world. AddItemOutSide gives a new item the first
 * free slot and lets it glide there, and an item that finds none stays in the scene without a
 * slot. Clearing must therefore deal with slotted and slotless items while sparing those on the
 * grid's list. AutoSort either places every item anew or restores the old layout. Object counts
 * and positions are mostly read after some frames have run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "tests/inventory/InventoryFixture.h"

using testing_support::InventoryFixture;

namespace {

class SideAreaTest : public InventoryFixture {
 protected:
  engine::Transform* Slot(Inventory& grid, int index) { return grid.NonInventoryItemSlots().at(index).Get(); }
  // An item belongs to a slot by being its child, so a slot without children gives null.
  engine::GameObject* SlotItem(Inventory& grid, int index) {
    engine::Transform* slot = Slot(grid, index);
    return slot->childCount() > 0 ? slot->GetChild(0)->gameObject() : nullptr;
  }
};

TEST_F(SideAreaTest, ItemsGoToTheFirstFreeSlotInOrder) {
  Inventory* grid = MakeGrid(3, 3, 3);
  InventoryItem* first = grid->AddItemOutSide("warrior_bow_common");
  InventoryItem* second = grid->AddItemOutSide("warrior_sword_rare");
  InventoryItem* third = grid->AddItemOutSide("warrior_potion_epic");
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(SlotItem(*grid, 0), first->gameObject());
  EXPECT_EQ(SlotItem(*grid, 1), second->gameObject());
  EXPECT_EQ(SlotItem(*grid, 2), third->gameObject());
  EXPECT_TRUE(grid->items.empty());
  EXPECT_TRUE(grid->IsOutSideOfInventory(*second));

  // With the middle slot freed, the next item goes there rather than after the last one.
  scene().DestroyImmediate(second->gameObject());
  InventoryItem* inGrid = Place(*grid, "warrior_potion_common", {0, 0});
  EXPECT_FALSE(grid->IsOutSideOfInventory(*inGrid));
  // The item leaves the grid's list and goes to slot 1, the gap made above, although slot 2 is
  // still filled.
  grid->MoveItemOutOfInventory(*inGrid);
  EXPECT_EQ(SlotItem(*grid, 1), inGrid->gameObject());
  EXPECT_TRUE(grid->items.empty());
}

TEST_F(SideAreaTest, ClearingThenAddingInTheSameFrameRefillsTheFirstSlots) {
  Inventory* grid = MakeGrid(3, 3, 4);
  for (const char* id :
       {"warrior_bow_common", "warrior_bow_common", "warrior_bow_common", "warrior_bow_rare"})
    grid->AddItemOutSide(id);
  // A grid item, there to show that clearing the side area leaves it alone.
  InventoryItem* placed = Place(*grid, "warrior_shield_common", {2, 2});

  // The slots have to be free as soon as this returns. All four were filled, so if the old items
  // stayed in them until the frame ended, none of the three new ones would find a place.
  grid->ClearOutSideItems();
  InventoryItem* a = grid->AddItemOutSide("warrior_sword_common");
  InventoryItem* b = grid->AddItemOutSide("warrior_sword_rare");
  InventoryItem* c = grid->AddItemOutSide("warrior_sword_epic");
  EXPECT_EQ(SlotItem(*grid, 0), a->gameObject());
  EXPECT_EQ(SlotItem(*grid, 1), b->gameObject());
  EXPECT_EQ(SlotItem(*grid, 2), c->gameObject());
  EXPECT_EQ(SlotItem(*grid, 3), nullptr);
  StepFrames(1);
  EXPECT_EQ(LiveItemObjects(), 4);  // the three new ones and the grid's item
  ASSERT_EQ(grid->items.size(), 1u);
  EXPECT_EQ(grid->items[0].Get(), placed->gameObject());
}

TEST_F(SideAreaTest, ItemsThatFoundNoSlotAreDestroyedByClearingUnlessTakenIntoTheGrid) {
  // One slot for three items, so the second and third are left without one.
  Inventory* grid = MakeGrid(3, 3, 1);
  InventoryItem* slotted = grid->AddItemOutSide("warrior_bow_common");
  InventoryItem* stray = grid->AddItemOutSide("warrior_bow_rare");
  InventoryItem* takenIn = grid->AddItemOutSide("warrior_potion_common");
  EXPECT_EQ(SlotItem(*grid, 0), slotted->gameObject());
  // The method asks about slots, so false does not mean that the item is in the grid: a stray
  // gives false as well.
  EXPECT_FALSE(grid->IsOutSideOfInventory(*stray));  // in no slot
  // A stray stays where it was made: at the side area's position.
  const engine::Vec3 at = stray->transform()->position();
  const engine::Vec3 side = grid->NonInventoryParent->position();
  EXPECT_FLOAT_EQ(at.x, side.x);
  EXPECT_FLOAT_EQ(at.y, side.y);

  // This form of AddItem is not told a cell, so the position fields are set before the call.
  takenIn->positionx = 0;
  takenIn->positiony = 0;
  grid->AddItem(*takenIn);
  grid->ClearOutSideItems();
  // Counted without running a frame. The slotted item and the stray are gone, and the one taken
  // into the grid no longer counts as a stray.
  EXPECT_EQ(LiveItemObjects(), 1);
  ASSERT_EQ(grid->items.size(), 1u);
  EXPECT_EQ(grid->items[0].Get(), takenIn->gameObject());

  // A run's end empties both the grid and the strays.
  grid->AddItemOutSide("warrior_bow_common");
  // The first of these two fills the only slot, so the second becomes a stray.
  grid->AddItemOutSide("warrior_bow_common");
  grid->ClearInventory();
  StepFrames(1);
  EXPECT_EQ(LiveItemObjects(), 0);
}

TEST_F(SideAreaTest, AnItemSentOutGlidesFromTheSideAreaIntoItsSlot) {
  Inventory* grid = MakeGrid(3, 3, 2);
  auto* side = dynamic_cast<engine::RectTransform*>(grid->NonInventoryParent.Get());
  // The side area and slot 1 are moved apart, otherwise the glide would have no distance to cover.
  side->SetAnchoredPosition({300, -40});
  dynamic_cast<engine::RectTransform*>(Slot(*grid, 1))->SetAnchoredPosition({0, -120});
  // Fills slot 0, so that the next item has to travel to slot 1.
  grid->AddItemOutSide("warrior_bow_common");
  InventoryItem* item = grid->AddItemOutSide("warrior_bow_rare");
  const engine::Vec3 start = item->transform()->position();
  // Right after the call the item is still at the height of the side area, because the glide moves
  // it only as frames run.
  EXPECT_FLOAT_EQ(start.y, side->position().y);
  EXPECT_TRUE(item->IsMovingOut());

  StepFrames(20);  // 0.33 s, past the glide's 0.25 s
  EXPECT_FALSE(item->IsMovingOut());
  const engine::Vec3 end = item->transform()->position();
  const engine::Vec3 slot = Slot(*grid, 1)->position();
  EXPECT_NEAR(end.x, slot.x, 1e-3);
  EXPECT_NEAR(end.y, slot.y, 1e-3);
  EXPECT_GT(std::abs(slot.y - start.y), 0.1f);  // it did travel
}

TEST_F(SideAreaTest, AnUnknownIdentifierCreatesNothing) {
  Inventory* grid = MakeGrid(2, 2, 2);
  EXPECT_EQ(grid->AddItemOutSide("warrior_dragon_common"), nullptr);
  StepFrames(1);
  EXPECT_EQ(LiveItemObjects(), 0);
  EXPECT_EQ(SlotItem(*grid, 0), nullptr);
}

TEST_F(SideAreaTest, SortingPacksByPriorityAndRollsBackWhenAnyItemFindsNoPlace) {
  {
    Inventory* grid = MakeGrid(3, 2);
    InventoryItem* shield = Place(*grid, "warrior_shield_common", {0, 0});  // Equipment 1 x 1
    InventoryItem* sword = Place(*grid, "warrior_sword_common", {2, 0});    // Weapon 1 x 2
    InventoryItem* potion = Place(*grid, "warrior_potion_common", {1, 1});  // Potion 1 x 1
    // The weapon goes first and fills both rows of column 0. The potion then takes (1, 0), and the
    // shield, last in order, takes (2, 0).
    grid->AutoSort();
    EXPECT_EQ((Cell{sword->positionx, sword->positiony}), (Cell{0, 0}));
    EXPECT_EQ((Cell{potion->positionx, potion->positiony}), (Cell{1, 0}));
    EXPECT_EQ((Cell{shield->positionx, shield->positiony}), (Cell{2, 0}));
    scene().DestroyImmediate(grid->gameObject());
  }
  {
    // Two small items take the top row; the large one then fits nowhere and everything goes back.
    Inventory* grid = MakeGrid(3, 2);
    // All three shields share one priority, so they are placed in list order and the small ones
    // come first. At (0, 0) and (1, 0) they leave no 2 x 2 block free in a grid of two rows and
    // three columns.
    InventoryItem* small1 = Place(*grid, "warrior_shield_common", {2, 1});
    InventoryItem* small2 = Place(*grid, "warrior_shield_common", {2, 0});
    InventoryItem* large = Place(*grid, "warrior_shield_epic", {0, 0});  // 2 x 2
    // Kept to check that a failed sort restores where the item is drawn, and not only its cell.
    const engine::Vec2 laidOut = large->rect->anchoredPosition();
    grid->AutoSort();
    EXPECT_EQ((Cell{small1->positionx, small1->positiony}), (Cell{2, 1}));
    EXPECT_EQ((Cell{small2->positionx, small2->positiony}), (Cell{2, 0}));
    EXPECT_EQ((Cell{large->positionx, large->positiony}), (Cell{0, 0}));
    EXPECT_EQ(large->rect->anchoredPosition().x, laidOut.x);
    EXPECT_EQ(large->rect->anchoredPosition().y, laidOut.y);
  }
}

TEST_F(SideAreaTest, SortingWalksOnlyThePrioritiesPresentInAscendingOrder) {
  // Priorities outside the catalogue's 0-2 must neither hang the sort nor be skipped.
  Inventory* grid = MakeGrid(3, 1);
  InventoryItem* high = Place(*grid, "warrior_potion_common", {0, 0});
  InventoryItem* low = Place(*grid, "warrior_potion_common", {1, 0});
  InventoryItem* middle = Place(*grid, "warrior_potion_common", {2, 0});
  // The values are set after placing and against the order in the row, so the sort has to move
  // each item: -3 goes to column 0, 1 to column 1 and 7 to column 2.
  high->sortPriority = 7;
  low->sortPriority = -3;
  middle->sortPriority = 1;
  grid->AutoSort();
  EXPECT_EQ(low->positionx, 0);
  EXPECT_EQ(middle->positionx, 1);
  EXPECT_EQ(high->positionx, 2);
}

TEST_F(SideAreaTest, DroppingIntoTheWorldNeedsATemplateAndAPlayer) {
  Inventory* grid = MakeGrid(3, 3);
  engine::GameObject* shape = Create("WorldShape");
  shape->SetTag("Dropped");
  // The template is a capture of its own, so the model can be destroyed. It has to be, or the
  // searches for the tag below would find it instead of a dropped copy.
  const auto worldTemplate = engine::Template::Capture(*shape);
  scene().DestroyImmediate(shape);

  InventoryItem* noTemplate = Place(*grid, "warrior_potion_common", {0, 0});
  noTemplate->representedItem = nullptr;
  grid->DropItem(*noTemplate);
  InventoryItem* noPlayer = Place(*grid, "warrior_potion_common", {1, 0});
  noPlayer->representedItem = worldTemplate;
  grid->DropItem(*noPlayer);
  StepFrames(1);
  // Both refused drops leave their item in the grid, so nothing is lost when it cannot appear in
  // the world.
  EXPECT_EQ(grid->items.size(), 2u);
  EXPECT_EQ(engine::GameObject::FindWithTag("Dropped"), nullptr);

  engine::GameObject* player = Create("Player");
  player->SetTag("Player");
  player->transform()->SetPosition({4, 2, 0});
  // The direction of the drop is random, so a fixed seed makes the run repeatable.
  engine::Random::InitState(5);
  // Selected first, so that the drop has a selection to clear.
  grid->SelectItem(noPlayer->M_item());
  grid->DropItem(*noPlayer);
  StepFrames(1);
  ASSERT_EQ(grid->items.size(), 1u);
  EXPECT_EQ(grid->items[0].Get(), noTemplate->gameObject());
  EXPECT_EQ(grid->SelectedItem(), nullptr);
  engine::GameObject* dropped = engine::GameObject::FindWithTag("Dropped");
  ASSERT_NE(dropped, nullptr);
  const engine::Vec3 at = dropped->transform()->position();
  // The player stands at height 2 and the item appears half a unit above that.
  EXPECT_FLOAT_EQ(at.y, 2.5f);
  // Half a unit away from the player in a direction with both parts positive.
  const float dx = at.x - 4;
  const float dz = at.z;
  EXPECT_GT(dx, 0);
  EXPECT_GT(dz, 0);
  // The squared distance in the ground plane is 0.25, which is 0.5 times 0.5.
  EXPECT_NEAR(dx * dx + dz * dz, 0.25f, 1e-4);
}

TEST_F(SideAreaTest, SelectingNothingClearsTheCellColours) {
  Inventory* grid = MakeGrid(2, 2);
  InventoryItem* item = Place(*grid, "warrior_potion_common", {0, 0});
  grid->SelectItem(item->M_item());
  ASSERT_NE(grid->SelectedItem(), nullptr);
  EXPECT_EQ(grid->SelectedItem()->id_s, "warrior_potion_common");
  const std::vector<Cell> all{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // All four cells are coloured directly, including three the item does not cover, so clearing has
  // to reset the whole grid and not just the item's cell.
  grid->SetHighlight(all, HighlightState::Selected);
  grid->SelectItem(nullptr);
  EXPECT_EQ(grid->SelectedItem(), nullptr);
  int squares = 0;
  for (auto* image : scene().FindObjectsOfType<engine::Image>()) {
    const engine::Transform* parent = image->transform()->parent();
    // The coloured Image is on a child of each square, so squares are recognised by the name of
    // the parent. Other images, such as item pictures, are passed over.
    if (parent == nullptr || !parent->gameObject()->name.starts_with("square_")) continue;
    ++squares;
    EXPECT_EQ(image->color, kDefault);
  }
  // Without this count the colour check would also pass if no square were found at all.
  EXPECT_EQ(squares, 4);
}

}  // namespace
