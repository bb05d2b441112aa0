// First-run hints on a real grid driven by the pointer: each tip shows at its moment, goes when the player
// does the thing or clicks it, stays gone at the next launch, and comes back after the settings row's
// "Show again".
#include <gtest/gtest.h>

#include <optional>

#include "engine/data/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/HintsShowAgainController.h"
#include "game/presentation/FirstRunHintsController.h"
#include "tests/inventory/DragFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

using Hint = std::optional<FirstRunHint>;

class FirstRunHintsTest : public testing_support::DragFixture {
 protected:
  FirstRunHintsTest() : store(folder.Path()) {
    engine::SettingsStore::SetCurrent(&store);
    grid = MakeDragGrid(4, 4, 2);
    rollButton = Create("RollButton", canvas)->AddComponent<engine::Button>();
    battleButton = Create("BattleButton", canvas)->AddComponent<engine::Button>();
  }
  ~FirstRunHintsTest() override { engine::SettingsStore::SetCurrent(nullptr); }

  FirstRunHintsController* MakeHints() {
    auto* hints = Create("FirstRunHints")->AddComponent<FirstRunHintsController>();
    hints->inventory = grid;
    hints->rollButton = rollButton;
    hints->battleButton = battleButton;
    hints->hintHolder = canvas->transform();
    StepFrames(1);
    return hints;
  }

  // The tip's object as the player sees it: active, with its text.
  static engine::GameObject* HintObject(engine::GameObject* canvas) {
    engine::Transform* hint = canvas->transform()->Find("FirstRunHint");
    return hint ? hint->gameObject() : nullptr;
  }

  testing_support::TempDirectory folder;
  engine::SettingsStore store;
  Inventory* grid = nullptr;
  engine::Button* rollButton = nullptr;
  engine::Button* battleButton = nullptr;
};

TEST_F(FirstRunHintsTest, EachTipShowsAtItsMomentAndGoesWhenThePlayerDoesTheThing) {
  FirstRunHintsController* hints = MakeHints();
  EXPECT_EQ(hints->ShownHint(), Hint(FirstRunHint::Roll));
  engine::GameObject* shown = HintObject(canvas);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(shown->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>()->text,
            FirstRunHintsController::HintText(FirstRunHint::Roll));

  GameManagerController::instance->isGamePaused = true;  // the pause screen is over the backpack
  StepFrames(1);
  EXPECT_FALSE(shown->activeSelf());
  GameManagerController::instance->isGamePaused = false;
  StepFrames(1);
  EXPECT_TRUE(shown->activeSelf());

  rollButton->onClick.Invoke();
  StepFrames(1);
  EXPECT_EQ(hints->ShownHint(), Hint());  // nothing beside the grid, nothing in it
  EXPECT_FALSE(shown->activeSelf());

  ASSERT_NE(grid->AddItemOutSide("warrior_sword_common"), nullptr);
  StepFrames(2);
  EXPECT_EQ(hints->ShownHint(), Hint(FirstRunHint::Drag));

  InventoryItem* held = SlotItem(*grid, 0)->GetComponent<InventoryItem>();
  PressAndMove(ScreenOfItem(*held), ScreenOfCells(*grid, {0, 0}, {1, 2}));
  ASSERT_TRUE(grid->GrabbingItem());
  EXPECT_EQ(hints->ShownHint(), Hint(FirstRunHint::Turn));
  engine::InputFeed::TapKey(engine::KeyCode::R);
  StepFrames(2);
  EXPECT_EQ(hints->ShownHint(), Hint());
  engine::InputFeed::TapKey(engine::KeyCode::R);  // turned back, to fit where it is dropped
  StepFrames(2);
  ReleasePointer();
  ASSERT_TRUE(InGrid(*grid, held));
  EXPECT_EQ(hints->ShownHint(), Hint(FirstRunHint::Battle));

  // Two equal items: the merge tip comes first; a click puts it away.
  ASSERT_NE(grid->AddItemOutSide("warrior_sword_common"), nullptr);
  StepFrames(2);
  EXPECT_EQ(hints->ShownHint(), Hint(FirstRunHint::Merge));
  hints->HintClicked();
  EXPECT_EQ(hints->ShownHint(), Hint(FirstRunHint::Battle));

  battleButton->onClick.Invoke();
  StepFrames(1);
  EXPECT_EQ(hints->ShownHint(), Hint());
  EXPECT_TRUE(FirstRunHintsController::AllSeen());
  EXPECT_EQ(store.GetInt(FirstRunHintsController::kSeenKey), 0b11111);
}

TEST_F(FirstRunHintsTest, AMergeCountsAsDoingTheMergeTip) {
  store.SetInt(FirstRunHintsController::kSeenKey, 0b00111);  // roll, drag and turn seen
  FirstRunHintsController* hints = MakeHints();
  InventoryItem* placed = Place(*grid, "warrior_sword_common", {0, 0});
  ASSERT_NE(grid->AddItemOutSide("warrior_sword_common"), nullptr);
  StepFrames(2);
  ASSERT_EQ(hints->ShownHint(), Hint(FirstRunHint::Merge));

  Drag(ScreenOfItem(*SlotItem(*grid, 0)->GetComponent<InventoryItem>()), ScreenOfItem(*placed));
  StepFrames(30);  // the merge's tweens
  EXPECT_TRUE(FirstRunHintsController::IsSeen(FirstRunHint::Merge));
  EXPECT_EQ(hints->ShownHint(), Hint(FirstRunHint::Battle));
}

TEST_F(FirstRunHintsTest, SeenTipsStayAwayAtTheNextLaunchAndTheSettingsRowBringsThemBack) {
  store.SetInt(FirstRunHintsController::kSeenKey, 0b11111);
  {
    engine::SettingsStore nextLaunch(folder.Path());
    engine::SettingsStore::SetCurrent(&nextLaunch);
    EXPECT_EQ(MakeHints()->ShownHint(), Hint());
    engine::SettingsStore::SetCurrent(&store);
  }

  engine::GameObject* row = Create("Hints", canvas);
  auto* state = Create("Value", row)->AddComponent<engine::Text>();
  auto* showAgain = Create("ShowAgain", row)->AddComponent<engine::Button>();
  auto* rowController = row->AddComponent<HintsShowAgainController>();
  rowController->stateText = state;
  rowController->showAgainButton = showAgain;
  rowController->Awake();  // the fields were set after it woke
  row->SetActive(false);
  row->SetActive(true);
  EXPECT_EQ(state->text, "All seen");

  showAgain->onClick.Invoke();
  EXPECT_EQ(state->text, "On");
  EXPECT_EQ(engine::SettingsStore(folder.Path()).GetInt(FirstRunHintsController::kSeenKey, -1), 0);
  EXPECT_EQ(MakeHints()->ShownHint(), Hint(FirstRunHint::Roll));
}

}  // namespace
