/*
 * Checks how an inventory grid builds its squares, colours them, sizes itself and sets up the
 * items put in it, and which scene files it refuses. A square's name and the cell it stands at
 * differ by one place in row order, so the tests find a square's cell from its position and never
 * from its name. The sizes in the tests follow from squares of 25 and a padding of 15.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "tests/support/InventoryFixture.h"

using testing_support::InventoryFixture;

namespace {

class GridCellsTest : public InventoryFixture {
 protected:
  // The squares in creation order (the grid's children after the side area).
  std::vector<engine::GameObject*> Squares(Inventory& grid) {
    // Picks the squares by name prefix, because the grid has other children too, such as the side
    // area and placed items.
    std::vector<engine::GameObject*> found;
    for (engine::Transform* child : grid.transform()->children()) {
      if (child->gameObject()->name.starts_with("square_")) found.push_back(child->gameObject());
    }
    return found;
  }
  // The cell a square stands at, from its top-left corner.
  static Cell ShownAt(const Inventory& grid, engine::GameObject* square) {
    const engine::Vec2 at = dynamic_cast<engine::RectTransform*>(square->transform())->anchoredPosition();
    const float half = static_cast<float>(grid.Padding()) * 0.5f;
    const auto cell = static_cast<float>(grid.SquareSize());
    // Undoes the layout: take off half the padding, divide by the square size, and add 0.5 so the
    // cast rounds to the nearest cell despite float error. (32.5, -57.5) gives 25 / 25 = 1 and 50
    // / 25 = 2, cell (1, 2).
    return {static_cast<int>((at.x - half) / cell + 0.5f), static_cast<int>((-at.y - half) / cell + 0.5f)};
  }
  static engine::Color ColourOf(engine::GameObject* square) {
    // The coloured image is on the square's first child, not on the square itself.
    return square->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>()->color;
  }
};

TEST_F(GridCellsTest, SquaresAreNamedInRowOrderAndEachStandsOneCellBefore) {
  Inventory* grid = MakeGrid(3, 2);
  const std::vector<engine::GameObject*> squares = Squares(*grid);
  const std::vector<std::string> names{"square_0x_0y", "square_1x_0y", "square_2x_0y",
                                       "square_0x_1y", "square_1x_1y", "square_2x_1y"};
  // The square at index i stands at cell i - 1 in row order, and the first one wraps round to the
  // last cell, (2, 1).
  const std::vector<Cell> shown{{2, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
  ASSERT_EQ(squares.size(), names.size());
  for (size_t i = 0; i < squares.size(); ++i) {
    EXPECT_EQ(squares[i]->name, names[i]);
    EXPECT_EQ(ShownAt(*grid, squares[i]), shown[i]) << names[i];
    EXPECT_EQ(ColourOf(squares[i]), kDefault);
  }
}

TEST_F(GridCellsTest, HighlightColoursExactlyTheSquaresShownAtTheCellsAsked) {
  Inventory* grid = MakeGrid(3, 2);
  // Covers no cells, the first, the end of a row, the last cell where square_0x_0y stands, the
  // whole grid, and a pair on either side of a row break, where the shift is easiest to get wrong.
  const std::vector<std::vector<Cell>> asks{
      {}, {{0, 0}}, {{2, 0}}, {{2, 1}}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, {{2, 0}, {0, 1}}};
  for (const auto& cells : asks) {
    // There is no clearing between the asks, so each call also has to return the squares of the
    // one before to the default colour.
    grid->SetHighlight(cells, HighlightState::Merge);
    for (engine::GameObject* square : Squares(*grid)) {
      const Cell at = ShownAt(*grid, square);
      const bool asked = std::find(cells.begin(), cells.end(), at) != cells.end();
      EXPECT_EQ(ColourOf(square), asked ? kMerge : kDefault)
          << square->name << " at " << at.x << "," << at.y << " of " << cells.size() << " cells";
    }
  }
}

TEST_F(GridCellsTest, StatesMapToTheirColoursAndAnUnknownStateChangesNothing) {
  Inventory* grid = MakeGrid(2, 2);
  EXPECT_EQ(grid->ColorOf(HighlightState::Hovered), kHighlight);
  EXPECT_EQ(grid->ColorOf(HighlightState::Selected), kHighlight);
  const std::vector<Cell> all{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  grid->SetHighlight(all, HighlightState::Selected);
  // The state is rejected before a square is touched: the loop below still finds the colour of the
  // earlier call.
  EXPECT_THROW(grid->SetHighlight(all, static_cast<HighlightState>(5)), std::out_of_range);
  for (engine::GameObject* square : Squares(*grid)) EXPECT_EQ(ColourOf(square), kHighlight);
  grid->ClearHighlight();
  for (engine::GameObject* square : Squares(*grid)) EXPECT_EQ(ColourOf(square), kDefault);
}

TEST_F(GridCellsTest, GridSizeAndCellCornersFollowPaddingAndSquareSize) {
  Inventory* grid = MakeGrid(4, 3);
  auto* rect = dynamic_cast<engine::RectTransform*>(grid->transform());
  // Squares times 25 plus the padding once: 4 * 25 + 15 = 115 and 3 * 25 + 15 = 90.
  EXPECT_EQ(rect->sizeDelta(), (engine::Vec2{115, 90}));
  // Cell (1, 2) starts at (32.5, -57.5): the square standing there, and a 1 x 1 item laid out in it.
  bool found = false;
  for (engine::GameObject* square : Squares(*grid)) {
    if (dynamic_cast<engine::RectTransform*>(square->transform())->anchoredPosition() ==
        engine::Vec2{32.5f, -57.5f}) {
      // Cell (1, 2) is number 2 * 4 + 1 = 9 in row order, so the square numbered 10 stands there,
      // which is column 2 of row 2.
      EXPECT_EQ(square->name, "square_2x_2y");
      found = true;
    }
  }
  EXPECT_TRUE(found);
  InventoryItem* potion = Place(*grid, "warrior_potion_common", {1, 2});
  auto* itemRect = dynamic_cast<engine::RectTransform*>(potion->transform());
  EXPECT_EQ(itemRect->sizeDelta(), (engine::Vec2{25, 25}));
  // An item is positioned by its centre, so half its size of 25 is added to the cell's corner,
  // rightwards and down.
  EXPECT_EQ(itemRect->anchoredPosition(), (engine::Vec2{32.5f + 12.5f, -57.5f - 12.5f}));
  EXPECT_EQ(potion->transform()->parent(), grid->transform());
}

TEST_F(GridCellsTest, AGridOfNoSquaresBuildsNothingAndStillTakesItems) {
  Inventory* grid = MakeGrid(0, 3);
  EXPECT_TRUE(Squares(*grid).empty());
  // A cell that no square covers is ignored instead of failing.
  grid->SetHighlight(std::vector<Cell>{{0, 0}}, HighlightState::Selected);
  EXPECT_EQ(grid->AddItem(10), nullptr);  // nowhere to go
}

TEST_F(GridCellsTest, ItemSetupTakesTheRecordAndFallsBackToTheFirst) {
  Inventory* grid = MakeGrid(4, 4);
  InventoryItem* shield = Place(*grid, "warrior_shield_epic", {0, 0});
  EXPECT_EQ(shield->gameObject()->name, "Epic Shield");
  EXPECT_EQ(shield->width, 2);
  EXPECT_EQ(shield->height, 2);
  EXPECT_EQ(shield->sortPriority, 2);
  EXPECT_EQ(shield->Tier(), WarriorTier::Epic);
  EXPECT_EQ(shield->WarriorType(), WarriorType::Shield);
  EXPECT_EQ(shield->FillImage->type, engine::Image::Type::Filled);
  EXPECT_EQ(shield->FillImage->sprite(), "Sprites/WarriorSprites/warrior_shield_epic");

  // An unknown number takes the first record of the catalogue, whereas an unknown text identifier
  // further down returns false and leaves the item as it was.
  shield->InitializeItem(999);
  EXPECT_EQ(shield->id_i, ItemList::items.front().id_i);
  EXPECT_EQ(shield->M_item()->id_s, ItemList::items.front().id_s);
  EXPECT_FALSE(shield->InitializeItem("warrior_dragon_rare"));
  EXPECT_EQ(shield->id_i, ItemList::items.front().id_i);
}

// A grid object as a scene file gives it, with the Inventory's fields from `fields`.
std::string GridScene(const std::string& fields) {
  return R"({"objects": [{"name": "Grid", "transform": {"type": "RectTransform"},
      "components": [{"type": "Inventory", )" +
         fields + "}]}]}";
}

TEST_F(GridCellsTest, GridSizesOutsideTheirLimitsRefuseTheSceneNamingTheFileAndField) {
  const std::pair<const char*, const char*> cases[] = {
      {R"("squareSize": 0)", "squareSize: expected a whole number from 1 to 1000"},
      {R"("ySquares": 1000000000)", "ySquares: expected a whole number from 0 to 64"},
      {R"("xSquares": 100000)", "xSquares: expected a whole number from 0 to 64"},
      {R"("padding": -1)", "padding: expected a whole number from 0 to 1000"},
  };
  // A refused scene must leave no half-built objects behind, which the count after the loop
  // confirms.
  const size_t before = scene().ObjectCount();
  for (const auto& [fields, expected] : cases) {
    try {
      engine::SceneFile::Build(scene(), GridScene(fields), "Scenes/Backpack");
      // Reached only when Build did not throw.
      ADD_FAILURE() << fields << " accepted";
    } catch (const engine::TemplateError& error) {
      EXPECT_EQ(std::string(error.what()), std::string("Scenes/Backpack: /Grid [Inventory].") + expected);
    }
  }
  EXPECT_EQ(scene().ObjectCount(), before);
  // The upper limits themselves are allowed: 64 squares and a square size of 1000.
  EXPECT_NO_THROW(
      engine::SceneFile::Build(scene(), GridScene(R"("xSquares": 64, "squareSize": 1000)"), "ok"));
}

TEST_F(GridCellsTest, AGridWhoseSquareIsItselfBuildsNoSquaresInsteadOfCopyingItselfWithoutEnd) {
  // Both spellings of the reference lead to the grid object itself.
  for (const char* square : {R"(".")", R"("")"}) {
    SCOPED_TRACE(square);
    engine::LogCapture capture;
    const auto tops = engine::SceneFile::Build(
        scene(), GridScene(std::string(R"("xSquares": 3, "ySquares": 2, "square": )") + square),
        "Scenes/Loop");
    const size_t built = scene().ObjectCount();
    // Copies that built copies in turn would keep raising the object count over these frames.
    StepFrames(5);
    EXPECT_EQ(scene().ObjectCount(), built);
    EXPECT_EQ(tops[0]->transform()->childCount(), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);  // one line, not one per cell
    scene().DestroyImmediate(tops[0]);
  }
}

}  // namespace
