/*
 * Checks the cell lists that an item works out for a rectangle and a right-hand L from a given
 * start cell, and the exceptions for shapes it cannot lay out. Shape and size are set straight on
 * a new component, so neither an item record nor a grid takes part.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/inventory/InventoryItem.h"
#include "tests/support/SceneFixture.h"

using testing_support::SceneFixture;

namespace {

struct FootprintCase {
  InventoryShapes shape;
  int width;
  int height;
  Cell at;
  std::vector<Cell> cells;
};

class FootprintTest : public SceneFixture {
 protected:
  InventoryItem& Bare(InventoryShapes shape, int width, int height) {
    auto* item = Create("Item")->AddComponent<InventoryItem>();
    item->Shape = shape;
    item->width = width;
    item->height = height;
    return *item;
  }
};

TEST_F(FootprintTest, ShapesGiveTheirCellsInOrderWithTheCornerOnce) {
  // Rectangles list x column by column with y running inside. The L runs down its left column,
  // then along the bottom row: 3 x 2 at (1, 1) gives 3 + 2 - 1 = 4 cells, because (1, 2) belongs
  // to both arms.
  const std::vector<FootprintCase> cases{
      {InventoryShapes::Rectangle, 2, 2, {0, 0}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {InventoryShapes::Rectangle, 3, 1, {1, 2}, {{1, 2}, {2, 2}, {3, 2}}},
      {InventoryShapes::LShapeRight, 3, 2, {1, 1}, {{1, 1}, {1, 2}, {2, 2}, {3, 2}}},
      {InventoryShapes::LShapeRight, 1, 1, {4, 5}, {{4, 5}}},
      {InventoryShapes::LShapeRight, 2, 3, {0, 0}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}},
  };
  for (const FootprintCase& c : cases) {
    InventoryItem& item = Bare(c.shape, c.width, c.height);
    EXPECT_EQ(item.CalculateTakenPositions(c.at.x, c.at.y), c.cells)
        << ToString(c.shape) << " " << c.width << "x" << c.height;
  }
}

TEST_F(FootprintTest, EachCallReplacesTheLastFootprint) {
  InventoryItem& item = Bare(InventoryShapes::Rectangle, 1, 2);
  // Kept as a reference: a copy would still hold (0, 0) and (0, 1) after the second call.
  const std::vector<Cell>& first = item.CalculateTakenPositions(0, 0);
  item.CalculateTakenPositions(3, 3);
  EXPECT_EQ(first, (std::vector<Cell>{{3, 3}, {3, 4}}));  // the same list, overwritten
}

TEST_F(FootprintTest, UnbuildableShapesFail) {
  EXPECT_THROW(Bare(InventoryShapes::LShapeLeft, 2, 2).CalculateTakenPositions(0, 0), std::logic_error);
  // 7 lies outside the enumeration, which fails with another type than a declared shape that has
  // no layout.
  EXPECT_THROW(Bare(static_cast<InventoryShapes>(7), 1, 1).CalculateTakenPositions(0, 0), std::out_of_range);
}

}  // namespace
