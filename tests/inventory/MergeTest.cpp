/*
 * Merges two equal items, by simulated pointer drags and by direct MergeItems calls, and checks
 * where the next-tier item lands and what is left behind. A drag test places its items, runs
 * frames until side items rest, then presses and moves so that the held item overlaps a partner.
 * While the hold lasts it can read the preview: enlarged picture, cell colours and damage change.
 * ReleasePointer commits the drop, so preview values have to be read before it. Other tests cover
 * the refused merge and the shrinking of partners that are left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/inventory/DragFixture.h"

using engine::InputFeed;
using engine::KeyCode;
using engine::Vec2;
using testing_support::DragFixture;

namespace {

// The helpers search the live scene by identifier or object name, which lets a test find an item
// that a merge created and for which it never received a pointer.
class MergeTest : public DragFixture {
 protected:
  // The item of this identifier among the live grid items, or null.
  InventoryItem* GridItem(Inventory& grid, const char* id_s) {
    // The first match in list order wins, so the answer is unambiguous only while the grid holds a
    // single item of that identifier.
    for (InventoryItem* item : grid.InventoryItems())
      if (item->M_item() && item->M_item()->id_s == id_s) return item;
    return nullptr;
  }
  // The colour of the square that stands at `cell` (registered under the cell after it, row-major).
  engine::Color ColourAt(Inventory& grid, Cell cell) {
    Cell key{cell.x + 1, cell.y};
    // Past the right edge the key wraps to the next row, and past the last row to the origin. On a
    // 4 x 4 grid the cell (1, 1) is found as square_2x_1y, (3, 1) as square_0x_2y and (3, 3) as
    // square_0x_0y.
    if (key.x >= grid.XSquares()) key = cell.y + 1 < grid.YSquares() ? Cell{0, cell.y + 1} : Cell{0, 0};
    const std::string name = "square_" + std::to_string(key.x) + "x_" + std::to_string(key.y) + "y";
    // The colour is read from the Image on the square's first child, not from the square's own
    // object.
    for (engine::Transform* child : grid.transform()->children())
      if (child->gameObject()->name == name)
        return child->GetChild(0)->gameObject()->GetComponent<engine::Image>()->color;
    // ASSERT macros need a function that returns void, so a missing square is recorded as a
    // failure and the test runs on with a default colour.
    ADD_FAILURE() << name;
    return {};
  }
  static float PictureScale(const InventoryItem& item) { return item.Picture()->transform()->localScale().x; }
};

TEST_F(MergeTest, ReleasingOverAnEqualGridItemMakesTheNextTierAtItsCellAndEndsTheHold) {
  Inventory* grid = MakeDragGrid(4, 4, 1);
  InventoryItem* held = grid->AddItemOutSide("warrior_bow_common");  // 1 x 2
  InventoryItem* partner = Place(*grid, "warrior_bow_common", {1, 1});
  // The held item was just sent to the side area and glides to its slot. It must have come to rest
  // before ScreenOfItem is asked where to press.
  StepFrames(20);

  // The partner covers (1, 1) and (1, 2), the held bow (1, 2) and (1, 3). One shared cell is
  // enough to make them partners.
  PressAndMove(ScreenOfItem(*held), ScreenOfCells(*grid, {1, 2}, {1, 2}));  // shares the cell (1, 2)
  EXPECT_EQ(held->MergeItem(), partner);
  EXPECT_FLOAT_EQ(PictureScale(*partner), InventoryItem::kMergeScale);
  // The merge colour marks the partner's two cells. The cell (1, 3), covered by the held item
  // alone, keeps its default colour.
  EXPECT_EQ(ColourAt(*grid, {1, 1}), kMerge);
  EXPECT_EQ(ColourAt(*grid, {1, 2}), kMerge);
  EXPECT_EQ(ColourAt(*grid, {1, 3}), kDefault);
  // The held bow comes from the side, so its damage is not in the total yet. The merge swaps one
  // common bow in the grid for a rare one, and the gain is the plain difference of the two.
  const int gain = Stat("warrior_bow_rare", "attackDamage") - Stat("warrior_bow_common", "attackDamage");
  EXPECT_EQ(grid->totalDamageChangeText->text, "+" + std::to_string(gain));
  ReleasePointer();
  StepFrames(1);

  EXPECT_TRUE(log.Contains("Merging items"));
  ASSERT_EQ(grid->items.size(), 1u);
  InventoryItem* rare = GridItem(*grid, "warrior_bow_rare");
  ASSERT_NE(rare, nullptr);
  // The rare bow is 2 x 2, so from (1, 1) it reaches (2, 2) and still lies inside the 4 x 4 grid.
  EXPECT_EQ(CellOf(*rare), (Cell{1, 1}));
  // A single live object shows that both used items are really gone, not merely off the grid's
  // list.
  EXPECT_EQ(LiveItemObjects(), 1);
  EXPECT_EQ(grid->totalDamageText->text, std::to_string(Stat("warrior_bow_rare", "attackDamage")));
  EXPECT_EQ(ColourAt(*grid, {1, 1}), kDefault);
  // The object that was held no longer exists, so the grid must not go on naming it as grabbed or
  // selected.
  EXPECT_EQ(grid->GrabbedItem(), nullptr);
  EXPECT_EQ(grid->SelectedItem(), nullptr);
  EXPECT_TRUE(engine::Cursor::visible());

  // The hold really ended: the next pick-up is not refused.
  Drag(ScreenOfItem(*rare), ScreenOfCells(*grid, {2, 2}, {2, 2}));
  EXPECT_EQ(CellOf(*rare), (Cell{2, 2}));
}

TEST_F(MergeTest, TheFirstEqualItemUnderTheFootprintIsThePartnerAndTheOthersStay) {
  Inventory* grid = MakeDragGrid(4, 4, 1);
  InventoryItem* held = grid->AddItemOutSide("warrior_bow_common");
  // The sword covers (0, 0) and (0, 1). Being listed before the bow, it is an unequal item that
  // the partner search has to pass over.
  InventoryItem* sword = Place(*grid, "warrior_sword_common", {0, 0});  // listed first
  Place(*grid, "warrior_bow_common", {1, 0});
  StepFrames(20);
  // The target is already given as 2 x 1, the size the held bow has only after the turn below.
  PressAndMove(ScreenOfItem(*held), ScreenOfCells(*grid, {0, 1}, {2, 1}));
  InputFeed::TapKey(KeyCode::R);  // turned 2 x 1 over (0, 1) and (1, 1): the sword's cell and the bow's
  StepFrames(2);
  // One entry for each shared cell: (0, 1) from the sword and (1, 1) from the bow. Without both,
  // the choice between them would not be tested.
  ASSERT_EQ(held->CollisionItems().size(), 2u);
  ReleasePointer();
  StepFrames(1);

  EXPECT_TRUE(InGrid(*grid, sword));
  EXPECT_EQ(CellOf(*sword), (Cell{0, 0}));
  InventoryItem* rare = GridItem(*grid, "warrior_bow_rare");
  ASSERT_NE(rare, nullptr);
  EXPECT_EQ(CellOf(*rare), (Cell{1, 0}));
  EXPECT_EQ(grid->items.size(), 2u);
}

TEST_F(MergeTest, TheResultTakesThePartnersCellOnlyWhereItFits) {
  // Two Common swords (1 x 2) make a Rare sword (1 x 3).
  struct Case {
    const char* what;
    int rows;
    Cell partner;
    std::optional<Cell> blocker;
    std::optional<Cell> expected;  // none: beside the grid
  };
  // The result needs three rows. From (0, 1) it would reach row 3 of a grid whose last row is 2,
  // so it takes (0, 0), which the used partner leaves free. A potion at (0, 2) blocks column 0 and
  // sends it to (1, 0). In a grid of two rows no column can hold it.
  const std::vector<Case> cases{
      {"fits at the partner's cell", 3, {0, 0}, std::nullopt, Cell{0, 0}},
      {"past the bottom edge: first free place", 3, {0, 1}, std::nullopt, Cell{0, 0}},
      {"over another item: first free place", 3, {0, 0}, Cell{0, 2}, Cell{1, 0}},
      {"no place in the grid: the side area", 2, {0, 0}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Inventory* grid = MakeDragGrid(3, c.rows, 1);
    InventoryItem* held = Place(*grid, "warrior_sword_common", {2, 0});
    InventoryItem* partner = Place(*grid, "warrior_sword_common", c.partner);
    if (c.blocker) Place(*grid, "warrior_potion_common", *c.blocker);
    ASSERT_TRUE(grid->MergeItems(*held, *partner, true));
    StepFrames(1);
    InventoryItem* rare = nullptr;
    // The whole scene is searched, because in the last case the result is not on the grid's list.
    // The parent test keeps the search to this grid's items.
    for (InventoryItem* item : scene().FindObjectsOfType<InventoryItem>())
      if (item->M_item()->id_s == "warrior_sword_rare" && item->transform()->IsChildOf(grid->transform()))
        rare = item;
    ASSERT_NE(rare, nullptr);
    if (c.expected) {
      EXPECT_TRUE(InGrid(*grid, rare));
      EXPECT_EQ(CellOf(*rare), *c.expected);
    } else {
      EXPECT_FALSE(InGrid(*grid, rare));
      EXPECT_EQ(SlotItem(*grid, 0), rare->gameObject());
    }
    // The grid is destroyed at once, so the next case starts without its items in the scene.
    scene().DestroyImmediate(grid->gameObject());
  }
}

TEST_F(MergeTest, NoMergeWithoutAResultRecordOrForEpicsAndNothingChanges) {
  struct Case {
    const char* id;
    const char* removedRecord;  // taken out of the catalogue first, or null
  };
  for (const Case& c :
       {Case{"warrior_potion_epic", nullptr}, Case{"warrior_potion_common", "warrior_potion_rare"}}) {
    SCOPED_TRACE(c.id);
    // The catalogue is shared by the cases and one of them removes a record, so it is loaded
    // afresh on each pass.
    ItemList::LoadData();
    if (c.removedRecord)
      std::erase_if(ItemList::items, [&](const Item& item) { return item.id_s == c.removedRecord; });
    Inventory* grid = MakeDragGrid(3, 3, 2);
    InventoryItem* held = grid->AddItemOutSide(c.id);
    InventoryItem* other = Place(*grid, c.id, {1, 0});
    StepFrames(20);
    // Taken before the refused merge and compared after the drop: neither may create or destroy an
    // item.
    const int before = LiveItemObjects();
    EXPECT_FALSE(grid->MergeItems(*held, *other, true));
    EXPECT_TRUE(InGrid(*grid, other));

    // Released over it, the drop is a plain one: the item under it goes out, the held one lands.
    Drag(ScreenOfItem(*held),
         ScreenOfCells(*grid, {1, 0}, {static_cast<float>(held->width), static_cast<float>(held->height)}));
    StepFrames(1);
    EXPECT_EQ(LiveItemObjects(), before);
    EXPECT_TRUE(InGrid(*grid, held));
    EXPECT_EQ(CellOf(*held), (Cell{1, 0}));
    // The held item started in slot 0 and left it empty, which makes it the first free slot for
    // the item pushed out of the grid.
    EXPECT_EQ(SlotItem(*grid, 0), other->gameObject());
    EXPECT_FALSE(log.Contains("Merging items"));
    scene().DestroyImmediate(grid->gameObject());
  }
}

TEST_F(MergeTest, BesideTheGridTheResultTakesThePartnersSlotAndPlace) {
  Inventory* grid = MakeDragGrid(3, 3, 3);
  grid->AddItemOutSide("warrior_potion_common");                         // slot 0
  InventoryItem* partner = grid->AddItemOutSide("warrior_shield_rare");  // slot 1
  InventoryItem* held = Place(*grid, "warrior_shield_rare", {0, 0});
  StepFrames(20);
  // Copied now, because the merge destroys the partner and its transform with it.
  const engine::Vec3 partnerPlace = partner->transform()->position();

  PressAndMove(ScreenOfItem(*held), ScreenOfItem(*partner) + Vec2{3, 3});
  EXPECT_EQ(held->OutsideItem(), partner);
  EXPECT_FLOAT_EQ(PictureScale(*partner), InventoryItem::kMergeScale);
  ReleasePointer();
  StepFrames(30);  // longer than the glide a new side item starts with

  EXPECT_TRUE(log.Contains("Merging items"));
  engine::GameObject* result = SlotItem(*grid, 1);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetComponent<InventoryItem>()->M_item()->id_s, "warrior_shield_epic");
  EXPECT_NEAR(result->transform()->position().x, partnerPlace.x, 1e-4f);
  EXPECT_NEAR(result->transform()->position().y, partnerPlace.y, 1e-4f);
  // An empty slot 2 shows that the result replaced the partner instead of being added after it.
  EXPECT_EQ(SlotItem(*grid, 2), nullptr);
  EXPECT_TRUE(grid->items.empty());
  EXPECT_EQ(grid->GrabbedItem(), nullptr);
  EXPECT_EQ(LiveItemObjects(), 2);
}

TEST_F(MergeTest, TheOutsidePartnerShrinksWhenThePointerMovesOffIt) {
  Inventory* grid = MakeDragGrid(3, 3, 1);
  InventoryItem* partner = grid->AddItemOutSide("warrior_potion_common");
  InventoryItem* held = Place(*grid, "warrior_potion_common", {0, 0});
  StepFrames(20);
  PressAndMove(ScreenOfItem(*held), ScreenOfItem(*partner));
  EXPECT_FLOAT_EQ(PictureScale(*partner), InventoryItem::kMergeScale);
  // The pointer leaves in four steps of 30, each with its own frame, so the hold is updated along
  // the way and ends 120 from the partner.
  for (int i = 1; i <= 4; ++i) {
    InputFeed::MovePointer(ScreenOfItem(*partner) + Vec2{0, -30.0f * static_cast<float>(i)});
    StepFrames(1);
  }
  EXPECT_EQ(held->OutsideItem(), nullptr);
  EXPECT_FLOAT_EQ(PictureScale(*partner), 1);
  ReleasePointer();
  EXPECT_EQ(held->OutsideItem(), nullptr);
  EXPECT_EQ(SlotItem(*grid, 0), partner->gameObject());
}

TEST_F(MergeTest, ThePreviewTakesTheHeldItemsStatOnceFromTheSideAndTwiceFromTheGrid) {
  for (const bool fromGrid : {false, true}) {
    SCOPED_TRACE(fromGrid ? "from the grid" : "from the side");
    Inventory* grid = MakeDragGrid(4, 4, 1);
    const int common = Stat("warrior_sword_common", "attackDamage");
    const int rare = Stat("warrior_sword_rare", "attackDamage");
    ASSERT_GT(common, 0);
    InventoryItem* held = fromGrid ? Place(*grid, "warrior_sword_common", {0, 0})
                                   : grid->AddItemOutSide("warrior_sword_common");
    Place(*grid, "warrior_sword_common", {2, 0});
    // The bow takes no part in the merge. It adds damage to both totals, so the preview has to
    // show a difference and not a total.
    Place(*grid, "warrior_bow_common", {3, 0});
    StepFrames(20);
    PressAndMove(ScreenOfItem(*held), ScreenOfCells(*grid, {2, 1}, {1, 2}));
    // A held item from the grid is still counted in the total, so both swords are given up for the
    // rare one. With 14 damage for a common sword, 28 is taken off from the grid but only 14 from
    // the side.
    const int change = rare - common * (fromGrid ? 2 : 1);
    // A negative number brings its own minus sign and zero stands bare, so the plus is added for
    // gains alone.
    EXPECT_EQ(grid->totalDamageChangeText->text, (change > 0 ? "+" : "") + std::to_string(change));
    // Read during the hold, because the preview is relative to the total as it stands before the
    // release.
    const int before = grid->TotalDamage();
    ReleasePointer();
    StepFrames(1);
    EXPECT_EQ(grid->TotalDamage() - before, change);  // the preview told the truth
    scene().DestroyImmediate(grid->gameObject());
  }
}

TEST_F(MergeTest, ShrinkingFollowsOutsidePartnersOnceEachEvenInACircle) {
  Inventory* grid = MakeDragGrid(3, 3);
  InventoryItem* a = Place(*grid, "warrior_potion_common", {0, 0});
  InventoryItem* b = Place(*grid, "warrior_potion_common", {1, 0});
  a->SetOutsideItem(b);
  b->SetOutsideItem(a);
  // Both are enlarged, but MergeShrink is called on one. The other can return to 1 only through
  // the link, and the walk has to stop when the circle leads back to its start.
  a->MergeEnlarge();
  b->MergeEnlarge();
  a->MergeShrink();
  EXPECT_FLOAT_EQ(PictureScale(*a), 1);
  EXPECT_FLOAT_EQ(PictureScale(*b), 1);
}

}  // namespace
