// The built-in player's choices in the grid, on a small grid with its side slots, played through the
// pointer and keys only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/inventory/DragFixture.h"

using testing_support::DragFixture;

namespace {

// Turns the listed controls back on after the game manager's step has set them, so that only the player's
// own judgement keeps it from pressing them.
class KeepControlsOn : public engine::Component {
 public:
  void LateUpdate() override {
    for (auto& button : buttons)
      if (button) button->interactable = true;
  }
  std::vector<engine::Ref<engine::Button>> buttons;
};

class AutoPlayerTest : public DragFixture {
 protected:
  AutoPlayerTest() {
    manager = GameManagerController::instance;
    controlsOn = Create("KeepControlsOn")->AddComponent<KeepControlsOn>();  // before the player's step
    player = Create("AutoPlayer")->AddComponent<AutoPlayer>();
  }

  Inventory* Grid(int columns, int rows, int slots) {
    Inventory* grid = MakeDragGrid(columns, rows, slots);
    manager->Inventory = grid;
    return grid;
  }

  // A control of the in-game panel, far from the grid and its slots, kept on; `pressed` runs on each press.
  engine::Button* Control(const char* name, engine::Vec2 position, std::function<void()> pressed) {
    engine::GameObject* object = Create(name, canvas);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta({120, 60});
    object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(pressed));
    controlsOn->buttons.push_back(button);
    return button;
  }

  // Plays until the player has nothing more to do (or the frames run out).
  void Play(int frames = 600) { StepFrames(frames); }

  std::vector<std::string> GridIds(Inventory& grid) {
    std::vector<std::string> ids;
    for (InventoryItem* item : grid.InventoryItems()) ids.push_back(item->M_item()->id_s);
    return ids;
  }

  int SideCount(Inventory& grid) {
    int count = 0;
    for (const auto& slot : grid.NonInventoryItemSlots()) count += slot->childCount();
    return count;
  }

  GameManagerController* manager = nullptr;
  KeepControlsOn* controlsOn = nullptr;
  AutoPlayer* player = nullptr;
};

TEST_F(AutoPlayerTest, MergesASideItemOntoItsEqualInTheGridAndTwoEqualSideItemsTogether) {
  Inventory* grid = Grid(3, 3, 3);
  Place(*grid, "warrior_potion_common", {2, 2});
  grid->AddItemOutSide("warrior_potion_common");
  grid->AddItemOutSide("warrior_shield_common");
  grid->AddItemOutSide("warrior_shield_common");
  StepFrames(20);  // the glides into the slots

  Play();
  // The shields merge beside the grid, the rare shield (1 x 2) then goes into the grid.
  std::vector<std::string> ids = GridIds(*grid);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"warrior_potion_rare", "warrior_shield_rare"}));
  EXPECT_EQ(SideCount(*grid), 0);
  EXPECT_TRUE(log.Contains("Merging items"));
}

TEST_F(AutoPlayerTest, TurnsAShapeOnlyWhenThatIsWhatMakesItFit) {
  struct Case {
    int columns, rows;
    bool turned;
  };
  for (const Case c : {Case{1, 2, false}, Case{2, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    Inventory* grid = Grid(c.columns, c.rows, 1);
    InventoryItem* sword = grid->AddItemOutSide("warrior_sword_common");  // 1 x 2
    StepFrames(20);
    Play(300);
    ASSERT_EQ(GridIds(*grid), std::vector<std::string>{"warrior_sword_common"});
    EXPECT_EQ(sword->OnSide(), c.turned);
    EXPECT_EQ((Cell{sword->positionx, sword->positiony}), (Cell{0, 0}));
    grid->ClearInventory();
    scene().DestroyImmediate(grid->gameObject());
  }
}

TEST_F(AutoPlayerTest, RollsOnlyWhileTheFoodCoversThePrice) {
  Grid(6, 6, 6);
  const int price = manager->RollFoodPrice();
  ASSERT_GT(price, 0);
  manager->SetCurrentFood(2 * price + price - 1);
  int rolls = 0;
  bool pressedWithoutFood = false;
  manager->rollButton = Control("Roll", {800, -1500}, [&] {
    pressedWithoutFood |= manager->CurrentFood() < price;
    ++rolls;
    manager->OnRollClicked();
  });
  Play(1200);
  EXPECT_EQ(rolls, 2);
  EXPECT_FALSE(pressedWithoutFood);
  EXPECT_EQ(manager->CurrentFood(), price - 1);
}

TEST_F(AutoPlayerTest, PressesBattleOnlyOnceTheGridHoldsAnItem) {
  Inventory* grid = Grid(1, 1, 2);
  std::vector<bool> gridHeldItems;
  manager->battleButton = Control("Battle", {800, -1500}, [&] { gridHeldItems.push_back(grid->HasItems()); });
  grid->AddItemOutSide("warrior_catapult_rare");  // 2 x 2: no place in a 1 x 1 grid
  StepFrames(20);
  Play(300);
  EXPECT_TRUE(gridHeldItems.empty());

  grid->AddItemOutSide("warrior_potion_common");
  Play(300);
  ASSERT_FALSE(gridHeldItems.empty());
  EXPECT_EQ(std::count(gridHeldItems.begin(), gridHeldItems.end(), false), 0);
  EXPECT_EQ(GridIds(*grid), std::vector<std::string>{"warrior_potion_common"});
}

TEST_F(AutoPlayerTest, PlacesFreshlyRolledItemsBeforePressingBattle) {
  Inventory* grid = Grid(3, 3, 2);
  Place(*grid, "warrior_sword_common", {0, 0});
  std::vector<std::vector<std::string>> gridAtPresses;
  manager->battleButton = Control("Battle", {800, -1500}, [&] { gridAtPresses.push_back(GridIds(*grid)); });
  grid->AddItemOutSide("warrior_potion_common");  // still gliding to its slot as the player looks
  Play(300);
  ASSERT_FALSE(gridAtPresses.empty());
  EXPECT_EQ(gridAtPresses.front(),
            (std::vector<std::string>{"warrior_sword_common", "warrior_potion_common"}));
}

}  // namespace
