// The in-game screen's wave label and pause control, the pause screen, the game-over screen and the coin
// labels, each against a recording run.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/GameOverPopUpController.h"
#include "game/menus/InGameMenuController.h"
#include "game/menus/PauseMenuPopUpController.h"
#include "game/menus/UpperBarInGameController.h"
#include "game/menus/UpperBarMainMenuController.h"
#include "tests/support/FakeGameFlow.h"
#include "tests/support/SceneFixture.h"

namespace {

using Calls = std::vector<std::string>;

class RunScreensTest : public testing_support::SceneFixture {
 protected:
  // The in-game screen starts open while the pause and game-over screens start closed, as at the
  // beginning of a run. Every reference is wired before a test steps its first frame.
  RunScreensTest() {
    engine::GameObject* screen = Create("InGame");
    inGame = screen->AddComponent<InGameMenuController>();
    inGame->waveText = Create("WaveText", screen)->AddComponent<engine::Text>();
    inGame->waveFillBar = Create("WaveFill", screen)->AddComponent<engine::Image>();
    // The animator sits on the label's own object, so switching that object off hides the wave
    // text as well.
    inGame->waveTextAnimator = inGame->waveText->gameObject()->AddComponent<engine::Animator>();

    engine::GameObject* pauseScreen = Create("PauseMenu");
    pause = pauseScreen->AddComponent<PauseMenuPopUpController>();
    pauseScreen->SetActive(false);
    inGame->PauseMenuPopUpHolder = pauseScreen;

    engine::GameObject* gameOverScreen = Create("GameOver");
    gameOver = gameOverScreen->AddComponent<GameOverPopUpController>();
    gameOver->gameplayCoinsText = Create("Coins", gameOverScreen)->AddComponent<engine::Text>();
    gameOverScreen->SetActive(false);
  }

  // As a member it exists before the constructor body runs, so the controllers created there
  // already find a run.
  testing_support::FakeGameFlow flow;
  InGameMenuController* inGame = nullptr;
  PauseMenuPopUpController* pause = nullptr;
  GameOverPopUpController* gameOver = nullptr;
};

TEST_F(RunScreensTest, AResetShowsWaveOneOfAllWithAnEmptyBar) {
  // The wave count is set before the first frame so that the reset on that frame can show it as
  // the total.
  inGame->SetAllWaves(5);
  StepFrames(1);  // first active: reset
  EXPECT_EQ(inGame->waveText->text, "Wave 1/5");
  inGame->UpdateWaveText(3);
  EXPECT_EQ(inGame->waveText->text, "Wave 3/5");

  // Puts the screen in a used state, with the label hidden and the bar at 0.8, so that the reset
  // has something to undo.
  inGame->waveTextAnimator->gameObject()->SetActive(false);
  inGame->waveFillBar->fillAmount = 0.8f;
  inGame->ResetWaveText();  // the return to the main menu
  EXPECT_EQ(inGame->waveText->text, "Wave 1/5");
  EXPECT_TRUE(inGame->waveTextAnimator->gameObject()->activeSelf());
  EXPECT_TRUE(inGame->waveTextAnimator->enabled());
  EXPECT_FLOAT_EQ(inGame->waveFillBar->fillAmount, 0);
}

TEST_F(RunScreensTest, PauseThenResumeOpensAndClosesThePauseScreen) {
  StepFrames(1);
  // The button has two effects, both checked: the run is paused and the object in
  // PauseMenuPopUpHolder is opened.
  inGame->PauseButtonClicked();
  EXPECT_TRUE(flow.paused);
  EXPECT_TRUE(pause->gameObject()->activeSelf());
  pause->ResumeButtonClicked();
  EXPECT_FALSE(flow.paused);
  EXPECT_FALSE(pause->gameObject()->activeSelf());
  EXPECT_EQ(flow.calls, (Calls{"PauseGame", "ResumeGame"}));
}

TEST_F(RunScreensTest, SurrenderHandsTheRunToTheGameManagerAndTheScreenCloses) {
  StepFrames(1);
  inGame->PauseButtonClicked();
  pause->SurrenderButtonClicked();
  // No ResumeGame may appear in the record: surrendering closes the pause screen without letting
  // the battle run on.
  EXPECT_EQ(flow.calls, (Calls{"PauseGame", "Surrender"}));
  EXPECT_FALSE(pause->gameObject()->activeSelf());
  EXPECT_TRUE(flow.paused) << "cleared only by the return to the main menu";
}

TEST_F(RunScreensTest, CollectingTheRunCoinsAddsThemToTheBalanceAndReturnsToTheMainMenu) {
  engine::GameObject* mainMenuBar = Create("MainMenuBar");
  auto* balance = mainMenuBar->AddComponent<UpperBarMainMenuController>();
  balance->currentCoinsText = mainMenuBar->AddComponent<engine::Text>();
  flow.coins = 250;
  flow.gameplayCoins = 1500;

  gameOver->ShowGameOverPopUp();
  EXPECT_TRUE(gameOver->gameObject()->activeSelf());
  EXPECT_EQ(gameOver->gameplayCoinsText->text, "1.5K");
  // The amount changes while the screen is open. The label keeps the 1500 it opened with, but
  // collecting pays out what the run holds at that moment.
  flow.gameplayCoins = 1600;
  StepFrames(1);
  EXPECT_EQ(gameOver->gameplayCoinsText->text, "1.5K") << "set once, when the screen opens";

  gameOver->CollectCoinsClicked();
  // The coins must be collected before the return to the main menu, and the record keeps that
  // order. The balance becomes 250 + 1600 = 1850, and the run's own coins drop to 0.
  EXPECT_EQ(flow.calls, (Calls{"CollectCoins 1600", "ReturnToMainMenu"}));
  EXPECT_EQ(flow.coins, 1850);
  EXPECT_EQ(flow.gameplayCoins, 0);
  EXPECT_FALSE(gameOver->gameObject()->activeSelf());
  // The balance label catches up on a frame, not at the click, so one has to pass before it is
  // read.
  StepFrames(1);
  EXPECT_EQ(balance->currentCoinsText->text, "1.85K");
}

TEST_F(RunScreensTest, CoinLabelsFollowTheRunAbbreviatedOnceItsDataIsLoaded) {
  engine::GameObject* bar = Create("UpperBar");
  auto* runCoins = bar->AddComponent<UpperBarInGameController>();
  runCoins->currentCoinsText = Create("RunCoins", bar)->AddComponent<engine::Text>();
  auto* balance = bar->AddComponent<UpperBarMainMenuController>();
  balance->currentCoinsText = Create("Balance", bar)->AddComponent<engine::Text>();
  // Placeholder text makes it visible whether a controller has written to its label at all.
  runCoins->currentCoinsText->text = "scene text";
  balance->currentCoinsText->text = "scene text";

  flow.dataLoaded = false;
  // An amount is already there, but the labels must wait for the loaded flag and not show early
  // values.
  flow.gameplayCoins = 12;
  StepFrames(2);
  EXPECT_EQ(runCoins->currentCoinsText->text, "scene text");
  EXPECT_EQ(balance->currentCoinsText->text, "scene text");

  flow.dataLoaded = true;
  // The rows sit around the points where the form changes: 999 stays plain, 1000 becomes "1K" with
  // no decimals, and 2,500,000 becomes "2.5M".
  const struct {
    int64_t gameplayCoins, coins;
    const char* run;
    const char* balance;
  } cases[] = {{12, 0, "12", "0"},
               {999, 1000, "999", "1K"},
               {1500, 2'500'000, "1.5K", "2.5M"},
               {12, 0, "12", "0"}};  // the same amount again after a change is written again
  for (const auto& c : cases) {
    flow.gameplayCoins = c.gameplayCoins;
    flow.coins = c.coins;
    // A single frame has to be enough for both labels to follow a change.
    StepFrames(1);
    EXPECT_EQ(runCoins->currentCoinsText->text, c.run);
    EXPECT_EQ(balance->currentCoinsText->text, c.balance);
  }
}

}  // namespace
