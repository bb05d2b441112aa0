// The backing tiles of items: one per footprint cell, on that cell, in the tier's colour, below the picture;
// the held item's tiles in the refused colour where a release would not land it as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "game/foundation/UiPalette.h"
#include "game/inventory/FootprintTiles.h"
#include "tests/inventory/DragFixture.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::DragFixture;

namespace {

// Reads the tiles back through their world corners instead of asking the item for its cells, so a
// tile drawn in the wrong place is noticed even when the footprint itself is right.
class FootprintTilesTest : public DragFixture {
 protected:
  // The grid cell under the centre of each tile on show, in tile order.
  static std::vector<Cell> TileCells(Inventory& grid, const FootprintTiles& tiles) {
    std::vector<Cell> cells;
    const float s = static_cast<float>(grid.SquareSize());
    const float half = static_cast<float>(grid.Padding()) * 0.5f;
    for (int i = 0; i < tiles.TileCount(); ++i) {
      auto* rect = dynamic_cast<engine::RectTransform*>(tiles.Tile(i)->transform());
      Vec3 corners[4];
      rect->GetWorldCorners(corners);
      // Corners 0 and 2 are opposite, so their mean is the tile's centre, here in the grid's local
      // space, where y falls going down; hence the minus below. Half the padding comes before the
      // first cell. With squares of 25 and padding of 15, a centre at x = 45 gives (45 - 7.5) / 25
      // = 1.5, which floors to column 1.
      const Vec3 centre = grid.transform()->InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
      cells.push_back({static_cast<int>(std::floor((centre.x - half) / s)),
                       static_cast<int>(std::floor((-centre.y - half) / s))});
    }
    return cells;
  }
  // Puts both sides in one order before comparing, since the order of the tiles is not part of
  // what the test demands.
  static std::vector<Cell> Sorted(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
  }
  static FootprintTiles* TilesOf(const InventoryItem& item) {
    return item.gameObject()->GetComponent<FootprintTiles>();
  }
};

TEST_F(FootprintTilesTest, EveryShapeAndTurnShowsOneTileOnEachCellOfItsFootprint) {
  struct Case {
    const char* id;
    bool turned;
    std::vector<Cell> cells;  // placed at (1, 1)
  };
  // The L keeps its foot at the bottom right in each case. Turning the 2 x 3 L swaps its sides to
  // 3 x 2 but does not rotate the figure, and the 2 x 2 L has equal sides, so its cells stay the
  // same.
  const std::vector<Case> cases{
      {"warrior_potion_common", false, {{1, 1}}},                          // 1 x 1
      {"warrior_sword_common", false, {{1, 1}, {1, 2}}},                   // 1 x 2
      {"warrior_sword_common", true, {{1, 1}, {2, 1}}},                    // turned: 2 x 1
      {"warrior_sword_rare", false, {{1, 1}, {1, 2}, {1, 3}}},             // 1 x 3
      {"warrior_sword_rare", true, {{1, 1}, {2, 1}, {3, 1}}},              // turned: 3 x 1
      {"warrior_catapult_rare", false, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},  // 2 x 2
      {"warrior_bow_rare", false, {{1, 1}, {1, 2}, {2, 2}}},               // L 2 x 2
      {"warrior_bow_rare", true, {{1, 1}, {1, 2}, {2, 2}}},                // the L does not turn
      {"warrior_sword_epic", false, {{1, 1}, {1, 2}, {1, 3}, {2, 3}}},     // L 2 x 3
      {"warrior_sword_epic", true, {{1, 1}, {1, 2}, {2, 2}, {3, 2}}},      // turned: L 3 x 2
      {"warrior_bow_epic", false, {{1, 1}, {1, 2}, {2, 2}, {3, 2}}},       // L 3 x 2
  };
  Inventory* grid = MakeDragGrid(6, 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + (c.turned ? " turned" : ""));
    InventoryItem* item = Place(*grid, c.id, {1, 1});
    // The turn is made on an item already placed, so its layout has to be refreshed and a frame
    // run before the tiles are read.
    if (c.turned) {
      item->Rotate();
      item->UpdateGridPositionAndSize();
      StepFrames(1);
    }
    const FootprintTiles* tiles = TilesOf(*item);
    ASSERT_NE(tiles, nullptr);
    // Must hold before Tile(0) is used below, and it also catches two tiles lying on one cell.
    ASSERT_EQ(tiles->TileCount(), static_cast<int>(c.cells.size()));
    EXPECT_EQ(Sorted(TileCells(*grid, *tiles)), Sorted(c.cells));
    // Hidden spares are not drawn: only the tiles counted are active.
    int active = 0;
    // Each tile sits in an area of its own, and the areas are the children of one holder, so two
    // steps up from the tile reach the list that also contains the spares.
    for (engine::Transform* area : tiles->Tile(0)->transform()->parent()->parent()->children())
      active += area->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, tiles->TileCount());
    // The next case is placed at (1, 1) too, so the cells have to be free again.
    grid->RemoveItem(*item);
    StepFrames(1);
  }
}

TEST_F(FootprintTilesTest, TilesTakeTheTierColourAndDrawBelowThePicture) {
  Inventory* grid = MakeDragGrid(4, 4);
  const struct {
    const char* id;
    WarriorTier tier;
  } tiers[] = {{"warrior_bow_common", WarriorTier::Common},
               {"warrior_sword_rare", WarriorTier::Rare},
               {"warrior_shield_epic", WarriorTier::Epic}};
  // Each item starts one column further right in row 0, so all three tiers are on the grid
  // together.
  int column = 0;
  for (const auto& tier : tiers) {
    SCOPED_TRACE(tier.id);
    InventoryItem* item = Place(*grid, tier.id, {column++, 0});
    const FootprintTiles* tiles = TilesOf(*item);
    EXPECT_EQ(tiles->Tile(0)->color, BrindlewoodGames::UiPalette::TileColor(tier.tier));
    // The holder of the tiles comes before the picture, and the picture is still the item's picture.
    const engine::Transform* holder = tiles->Tile(0)->transform()->parent()->parent();
    EXPECT_LT(holder->GetSiblingIndex(), item->Picture()->transform()->GetSiblingIndex());
    EXPECT_EQ(item->Picture()->sprite(), item->M_item()->spritePath);
  }
}

TEST_F(FootprintTilesTest, ASwitchOfPaletteRecoloursTilesCellsAndPicturesAtOnce) {
  using BrindlewoodGames::ColorPalette;
  using BrindlewoodGames::UiPalette;
  Inventory* grid = MakeDragGrid(4, 4);
  InventoryItem* item = Place(*grid, "warrior_shield_epic", {0, 0});
  // The palette is global and is switched after the item was placed, so the colours checked below
  // come from refreshing what already exists, not from set-up.
  UiPalette::Use(ColorPalette::ColorBlindSafe);
  StepFrames(1);
  EXPECT_EQ(TilesOf(*item)->Tile(0)->color,
            UiPalette::ColorOf(ColorPalette::ColorBlindSafe, UiPalette::Role::TileEpic));
  EXPECT_EQ(grid->highlightColor,
            UiPalette::ColorOf(ColorPalette::ColorBlindSafe, UiPalette::Role::GridHighlight));
  // Guards the check above: if both palettes had the same highlight colour, a grid that never
  // changed would pass as well.
  EXPECT_NE(grid->highlightColor, UiPalette::ColorOf(ColorPalette::Standard, UiPalette::Role::GridHighlight));
  // The pictures load from the palette's own drawing of the same sprite.
  EXPECT_EQ(engine::Resources::SpriteVariant(), "Palettes/ColorBlindSafe");
  const auto variant = engine::Resources::LoadTexture(item->Picture()->sprite(), 64);
  // Switching back lets the same sprite path be loaded under the other palette for comparison, and
  // it leaves the global palette at Standard for the tests that follow.
  UiPalette::Use(ColorPalette::Standard);
  EXPECT_NE(engine::Resources::LoadTexture(item->Picture()->sprite(), 64), variant);
}

// Drags one common shield over four places in a single hold. Another kind of item under it means
// refusal, an equal item means a merge and is allowed, and a place fully off the grid is not
// refused either.
TEST_F(FootprintTilesTest, TheHeldItemShowsTheRefusedColourOverItemsItWouldPushOutAndAcrossTheEdge) {
  Inventory* grid = MakeDragGrid(4, 4, 1);
  Place(*grid, "warrior_potion_common", {0, 0});
  Place(*grid, "warrior_shield_common", {3, 0});
  InventoryItem* held = Place(*grid, "warrior_shield_common", {2, 2});
  const FootprintTiles* tiles = TilesOf(*held);

  struct Case {
    const char* where;
    Vec2 point;
    bool refused;
  };
  // Column 8 is well past the last column, 3, so no part of the footprint touches the grid.
  const Vec2 farRight = ScreenOfCells(*grid, {8, 0});
  const std::vector<Case> cases{
      {"over free cells", ScreenOfCells(*grid, {1, 2}), false},
      {"over an item it would push out", ScreenOfCells(*grid, {0, 0}), true},
      {"over an equal item it would merge with", ScreenOfCells(*grid, {3, 0}), false},
      {"wholly beside the grid", farRight, false},
  };
  // The pointer rests on the item for a frame before the press, so that the press finds the item
  // under it.
  engine::InputFeed::MovePointer(ScreenOfCells(*grid, {2, 2}));
  StepFrames(1);
  engine::InputFeed::PressPointer();
  StepFrames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    engine::InputFeed::MovePointer(c.point);
    StepFrames(2);
    // Without this, a drag that never began would satisfy the cases that expect no refusal.
    ASSERT_TRUE(held->Grabbed());
    EXPECT_EQ(tiles->ShowsRefused(), c.refused);
    using BrindlewoodGames::UiPalette;
    // Checks the colour as well as the flag, including the return to the tier's colour when an
    // accepted place follows a refused one.
    EXPECT_EQ(tiles->Tile(0)->color, c.refused ? UiPalette::ColorOf(UiPalette::Role::Refused)
                                               : UiPalette::TileColor(WarriorTier::Common));
  }
  ReleasePointer();
  EXPECT_FALSE(tiles->ShowsRefused());
}

TEST_F(FootprintTilesTest, AFootprintAcrossTheGridsEdgeIsRefused) {
  Inventory* grid = MakeDragGrid(4, 4);
  InventoryItem* sword = Place(*grid, "warrior_sword_common", {0, 0});  // 1 x 2
  // Centred on row 3 and the row below the grid: half of it hangs off the bottom edge.
  PressAndMove(ScreenOfCells(*grid, {0, 0}, {1, 2}), ScreenOfCells(*grid, {2, 3}, {1, 2}));
  ASSERT_TRUE(sword->Grabbed());
  // The cell reported is the footprint's top-left one, which is still inside the grid; the refusal
  // comes from the cell below it.
  EXPECT_EQ(sword->CellUnderItem(), (Cell{2, 3}));
  EXPECT_TRUE(TilesOf(*sword)->ShowsRefused());
  ReleasePointer();
}

TEST_F(FootprintTilesTest, AnLIsPickedUpByAnyOfItsCellsAndNotByTheEmptyCornerOfItsBox) {
  Inventory* grid = MakeDragGrid(4, 4);
  InventoryItem* bow = Place(*grid, "warrior_bow_rare", {0, 0});  // cells (0, 0), (0, 1), (1, 1)
  // (1, 0) lies inside the 2 x 2 box but is not one of the bow's three cells, so the press must
  // not take hold.
  PressAndMove(ScreenOfCells(*grid, {1, 0}), ScreenOfCells(*grid, {3, 0}));
  EXPECT_FALSE(bow->Grabbed());
  ReleasePointer();
  PressAndMove(ScreenOfCells(*grid, {1, 1}), ScreenOfCells(*grid, {2, 3}));  // the foot, not the picture
  EXPECT_TRUE(bow->Grabbed());
  ReleasePointer();
  // The grip moved from (1, 1) to (2, 3), one column and two rows, so the item's start cell moves
  // from (0, 0) to (1, 2) and its foot lands under the pointer.
  EXPECT_EQ(CellOf(*bow), (Cell{1, 2}));
}

}  // namespace
