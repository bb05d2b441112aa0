// How a run ends: a win, the tower's fall, a surrender, and the way back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/data/StoredInt64.h"
#include "game/data/GameSounds.h"
#include "game/flow/WarriorDeckSlotController.h"
#include "tests/flow/RunFixture.h"

namespace {

using Strings = std::vector<std::string>;

class RunEndTest : public testing_support::RunFixture {};

TEST_F(RunEndTest, AWinRaisesAndSavesTheLevelsWrappingTheDifficultyAfterTheHighest) {
  struct Case {
    int difficulty, tower, wantDifficulty, wantTower;
  };
  // The shipped documents give "MaxDifficultyLevel" 3.
  for (const Case& c : {Case{1, 1, 2, 2}, Case{2, 5, 3, 6}, Case{3, 3, 1, 4}}) {
    SCOPED_TRACE(c.difficulty);
    manager->SetCurrentDifficultyLevel(c.difficulty);
    manager->SetTowerLevel(c.tower);
    manager->SetCurrentCoins(70);
    StartFirstBattle();
    manager->WinGame();
    EXPECT_EQ(manager->CurrentDifficultyLevel(), c.wantDifficulty);
    EXPECT_EQ(manager->TowerLevel(), c.wantTower);
    ReopenStore();
    EXPECT_EQ(store->GetInt("CurrentDifficultyLevel"), c.wantDifficulty);
    EXPECT_EQ(store->GetInt("TowerLevel"), c.wantTower);
    EXPECT_EQ(engine::GetInt64(*store, "CurrentCoins"), 70);
    manager->ReturnToMainMenu();
    grid->ClearInventory();
    StepFrames(1);
  }
}

TEST_F(RunEndTest, AWinKeepsTheGridButStopsItsDeckSlotsAndCountsOnce) {
  InventoryItem* item = StartFirstBattle();
  const int spawnsBeforeWin = Played(GameSounds::kDeckSlotSpawn);
  const float cooldown =
      manager
          ->warriorsData[item->gameObject()->GetComponent<WarriorDeckSlotController>()->warriorID()]
                        ["SpawnTime"]
          .AsFloat();
  const int cooldownFrames = static_cast<int>(cooldown / testing_support::kStep);
  manager->WinGame();
  manager->WinGame();         // a second boss death reported in the same run
  manager->TowerDestroyed();  // and the tower falling after the win
  StepFrames(
      std::max(10 * 60, cooldownFrames + 60));  // longer than a cooldown, so a running slot would spawn
  EXPECT_EQ(Events(), (Strings{"MissionStarted 1", "MissionCompleted"}));
  EXPECT_EQ(manager->TowerLevel(), 2);
  EXPECT_EQ(Played(GameSounds::kWin), 1);
  EXPECT_EQ(Played(GameSounds::kLoss), 0);
  ASSERT_TRUE(grid->HasItems());
  auto* slot = item->gameObject()->GetComponent<WarriorDeckSlotController>();
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->IsCleared());
  EXPECT_EQ(Played(GameSounds::kDeckSlotSpawn), spawnsBeforeWin);
  EXPECT_FALSE(manager->IsInGameWaveActive());
  EXPECT_TRUE(manager->hasBattleStarted);

  // The next run starts with the kept item and reuses its slot, which runs one cooldown again.
  manager->ReturnToMainMenu();
  PlayAndOpenGrid();
  manager->StartBattleClicked();
  EXPECT_EQ(item->gameObject()->GetComponent<WarriorDeckSlotController>(), slot);
  EXPECT_FALSE(slot->IsCleared());
  StepFrames(cooldownFrames + 5);
  EXPECT_EQ(Played(GameSounds::kDeckSlotSpawn), spawnsBeforeWin + 2);
}

TEST_F(RunEndTest, TheTowersFallFailsTheMissionAndEndsTheRunTwoSecondsLaterOnce) {
  StartFirstBattle();
  manager->SetCurrentGameplayCoins(40);
  for (int fall = 0; fall < 3; ++fall) manager->TowerDestroyed();  // late hits report the fall again
  StepFrames(1);
  EXPECT_EQ(Count("Warrior"), 0);
  EXPECT_EQ(Events(), (Strings{"MissionStarted 1", "MissionFailed"}));
  EXPECT_EQ(VantorController::instance->MissionNumber(), 1);
  EXPECT_EQ(Played(GameSounds::kLoss), 1);
  StepFrames(116);  // 1.95 s after the fall
  EXPECT_TRUE(grid->HasItems());
  StepFrames(4);
  EXPECT_FALSE(grid->HasItems());
  EXPECT_EQ(manager->CurrentGameplayCoins(), 40);  // shown on the game-over screen, lost unless collected
  EXPECT_EQ(manager->TowerLevel(), 1);
  EXPECT_FALSE(store->HasKey("TowerLevel"));
  // EndGame came once: an item placed now stays.
  Place(*grid, "warrior_bow_common", {0, 0});
  StepFrames(3 * 60);
  EXPECT_TRUE(grid->HasItems());
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(RunEndTest, ReturningToTheMainMenuDropsAPendingEndGame) {
  StartFirstBattle();
  manager->TowerDestroyed();
  manager->ReturnToMainMenu();
  Place(*grid, "warrior_bow_common", {2, 2});
  StepFrames(3 * 60);
  EXPECT_TRUE(grid->HasItems());
  EXPECT_FALSE(manager->hasBattleStarted);
  EXPECT_TRUE(mainMenu->activeSelf());
  EXPECT_FALSE(inGame->activeSelf());
}

TEST_F(RunEndTest, SurrenderFailsTheMissionAndEmptiesTheGridAtOnceOnlyWhileTheRunIsOn) {
  StartFirstBattle();
  manager->PauseGame();
  manager->Surrender();
  EXPECT_FALSE(grid->HasItems());
  StepFrames(1);
  EXPECT_EQ(Count("Warrior"), 0);
  EXPECT_EQ(Events(), (Strings{"MissionStarted 1", "MissionFailed"}));
  EXPECT_EQ(Played(GameSounds::kLoss), 1);
  EXPECT_TRUE(manager->isGamePaused);  // until the return to the main menu
  manager->Surrender();                // from a pause screen opened on the game-over screen
  EXPECT_EQ(Events().size(), 2u);
  manager->ReturnToMainMenu();
  EXPECT_FALSE(manager->isGamePaused);

  // After a win, and while the fallen tower's EndGame is pending, surrender changes nothing.
  StartFirstBattle();
  manager->WinGame();
  manager->Surrender();
  EXPECT_TRUE(grid->HasItems());
  manager->ReturnToMainMenu();
  manager->PlayGameClicked();
  realtime += 2;
  StepFrames(1);
  manager->StartBattleClicked();
  manager->TowerDestroyed();
  manager->Surrender();
  EXPECT_TRUE(grid->HasItems());
  EXPECT_EQ(Events(), (Strings{"MissionStarted 1", "MissionFailed", "MissionStarted 1", "MissionCompleted",
                               "MissionStarted 2", "MissionFailed"}));
}

TEST_F(RunEndTest, ResetOfProgressErasesEveryStoredKeyAndStartsAfresh) {
  store->SetString("languageChoosed", "English");
  manager->CollectCoins(900);
  StartFirstBattle();
  manager->WinGame();
  manager->ResetGameClicked();
  EXPECT_EQ(manager->CurrentCoins(), 0);
  EXPECT_EQ(manager->CurrentDifficultyLevel(), 1);
  EXPECT_EQ(manager->TowerLevel(), 1);
  EXPECT_FALSE(manager->hasBattleStarted);
  EXPECT_TRUE(mainMenu->activeSelf());
  ReopenStore();
  EXPECT_FALSE(store->HasKey("languageChoosed"));
  EXPECT_FALSE(store->HasKey("CurrentMissionID"));
  EXPECT_EQ(store->GetInt("TowerLevel"), 1);
  EXPECT_EQ(store->GetInt("CurrentDifficultyLevel"), 1);
  EXPECT_EQ(engine::GetInt64(*store, "CurrentCoins", -1), 0);
}

TEST_F(RunEndTest, CoinsCollectedOrTakenAreOnDiskAtOnce) {
  manager->CollectCoins(5'000'000'000);
  manager->TakeCoins(1);
  ReopenStore();
  EXPECT_EQ(engine::GetInt64(*store, "CurrentCoins"), 4'999'999'999);
  EXPECT_EQ(store->GetInt("CurrentCoins_highBits"), 1);
}

// The stored balance is whatever the file holds; a run's coins grow with the difficulty cubed.
TEST_F(RunEndTest, TheBalanceAndTheRunsCoinsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  manager->CollectCoins(kMost - 5);
  manager->CollectCoins(100);
  EXPECT_EQ(manager->CurrentCoins(), kMost);
  manager->TakeCoins(std::numeric_limits<int64_t>::min());
  EXPECT_EQ(manager->CurrentCoins(), kMost) << "taking a negative amount adds, and stops at the top too";
  ReopenStore();
  EXPECT_EQ(engine::GetInt64(*store, "CurrentCoins"), kMost);

  manager->CollectGameplayCoins(kMost, {});
  manager->CollectGameplayCoins(kMost, {});
  EXPECT_EQ(manager->CurrentGameplayCoins(), kMost);
}

}  // namespace
