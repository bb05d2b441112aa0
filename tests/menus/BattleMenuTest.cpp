/*
 * Tests the battle menu's difficulty label and its three buttons against a fake game flow. The
 * label is written when the panel opens, or, if the run's data is not there yet, at the end of the
 * first frame that has it, and it then stays as it is until the next opening. The button tests
 * read the fake's call record.
 */
#include "game/menus/BattleMenuController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/support/FakeGameFlow.h"
#include "tests/support/SceneFixture.h"

namespace {

class BattleMenuTest : public testing_support::SceneFixture {
 protected:
  BattleMenuTest() {
    // The panel is switched off before the controller is added, so its opening logic waits until a
    // test activates it, with the label already wired.
    panel = Create("BattleMenu");
    panel->SetActive(false);
    menu = panel->AddComponent<BattleMenuController>();
    menu->difficultyText = Create("Difficulty", panel)->AddComponent<engine::Text>();
    menu->difficultyText->text = "-";
  }
  const std::string& Label() const { return menu->difficultyText->text; }
  // Switching off first makes the second call a real opening even when the panel is already
  // showing.
  void Reopen() {
    panel->SetActive(false);
    panel->SetActive(true);
  }

  engine::GameObject* panel = nullptr;
  BattleMenuController* menu = nullptr;
};

TEST_F(BattleMenuTest, NamesTheDifficultyLevelInUpperCaseAndKeepsTheTextForLevelsWithoutAName) {
  testing_support::FakeGameFlow flow;
  // The order of the cases matters: 0 and 4 have no name and keep the HARD left by level 3, while
  // -7 keeps the EASY written just before it.
  const struct {
    int level;
    const char* label;
  } cases[] = {{1, "EASY"}, {2, "MEDIUM"}, {3, "HARD"}, {0, "HARD"}, {4, "HARD"}, {1, "EASY"}, {-7, "EASY"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    flow.difficultyLevel = c.level;
    Reopen();
    EXPECT_EQ(Label(), c.label);
  }
}

TEST_F(BattleMenuTest, TheLabelIsSetWhenThePanelOpensNotWhileItStaysOpen) {
  testing_support::FakeGameFlow flow;
  flow.difficultyLevel = 3;
  panel->SetActive(true);
  EXPECT_EQ(Label(), "HARD");
  flow.difficultyLevel = 1;  // a won run wraps the level back to 1
  StepFrames(3);
  EXPECT_EQ(Label(), "HARD");
  Reopen();
  EXPECT_EQ(Label(), "EASY");
}

TEST_F(BattleMenuTest, OpenedBeforeStartUpItShowsTheDifficultyAtTheEndOfTheFirstFrameWithData) {
  panel->SetActive(true);  // no game manager yet at all
  StepFrames(2);
  EXPECT_EQ(Label(), "-");

  // Held by pointer so that the flow can come into being after the panel has opened.
  auto flow = std::make_unique<testing_support::FakeGameFlow>();
  flow->dataLoaded = false;
  flow->difficultyLevel = 2;
  StepFrames(2);
  EXPECT_EQ(Label(), "-") << "waits while the data loads";
  flow->dataLoaded = true;
  StepFrames(1);
  EXPECT_EQ(Label(), "MEDIUM");
  // A change after the label was written must not be picked up, or the menu would still be
  // polling.
  flow->difficultyLevel = 3;
  StepFrames(2);
  EXPECT_EQ(Label(), "MEDIUM") << "the wait has ended";
}

TEST_F(BattleMenuTest, ControlsForwardToTheRun) {
  testing_support::FakeGameFlow flow;
  panel->SetActive(true);
  menu->OnPlayClicked();
  menu->StartBattleClicked();
  menu->ResetGameClicked();
  EXPECT_EQ(flow.calls,
            (std::vector<std::string>{"PlayGameClicked", "StartBattleClicked", "ResetGameClicked"}));
}

}  // namespace
