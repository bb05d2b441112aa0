// A run from Play through its battles and the pauses between waves.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/RoutineScheduler.h"
#include "engine/ui/Image.h"
#include "game/data/GameSounds.h"
#include "game/data/RunStatistics.h"
#include "game/flow/WarriorDeckSlotController.h"
#include "game/menus/WavePreview.h"
#include "tests/flow/RunFixture.h"

namespace {

using Strings = std::vector<std::string>;

class RunPhasesTest : public testing_support::RunFixture {
 protected:
  int SideItems() { return LiveItemObjects() - static_cast<int>(grid->items.size()); }
};

TEST_F(RunPhasesTest, PlaySetsTheStartFoodAndOpensTheGridWithAFreeRollOneAndAHalfSecondsLater) {
  manager->SetCurrentFood(3);
  manager->PlayGameClicked();
  EXPECT_EQ(manager->CurrentFood(), 25);  // the shipped "StartFood"
  EXPECT_TRUE(inGame->activeSelf());
  // The roll control stays off until the free roll, though the food covers a paid one.
  manager->isGamePaused = true;  // the wait is wall-clock time that the pause flag does not hold
  for (int frame = 0; frame < 5; ++frame) {
    realtime += 0.29;
    StepFrames(1);
    EXPECT_FALSE(manager->rollButton->interactable) << frame;
    EXPECT_FALSE(grid->IsEnabled);
  }
  manager->OnRollClicked();  // a paid roll now would be wiped by the free one
  EXPECT_EQ(manager->CurrentFood(), 25);
  EXPECT_EQ(SideItems(), 0);
  realtime += 0.1;
  StepFrames(1);
  EXPECT_TRUE(grid->IsEnabled);
  EXPECT_GT(SideItems(), 0);
  EXPECT_EQ(manager->CurrentFood(), 25);  // the roll was free
  StepFrames(1);
  EXPECT_TRUE(manager->rollButton->interactable);
  StepFrames(30);
  EXPECT_FALSE(mainMenu->activeSelf());  // faded out
  EXPECT_TRUE(log.Contains("OnRollClicked _addAttackItem True _chargeRoll False"));
}

TEST_F(RunPhasesTest, ABattleStartsOnlyWhileTheGridIsOpen) {
  Place(*grid, "warrior_sword_common", {0, 0});
  manager->StartBattleClicked();  // in the main menu: the grid is closed
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_EQ(grid->items.front()->GetComponent<WarriorDeckSlotController>(), nullptr);

  PlayAndOpenGrid();
  manager->warriorsTowerControllerInst->towerDestroyAnimator->SetBool("Die", true);
  gridAnimator->SetBool("isShow", true);
  manager->StartBattleClicked();
  EXPECT_TRUE(manager->hasBattleStarted);
  EXPECT_FALSE(grid->IsEnabled);
  EXPECT_FALSE(gridAnimator->GetBool("isShow"));
  EXPECT_FALSE(manager->warriorsTowerControllerInst->towerDestroyAnimator->GetBool("Die"));
  EXPECT_EQ(SideItems(), 0);  // rolled items left beside the grid are discarded
  EXPECT_EQ(Played(GameSounds::kDeckSlotSpawn), 1);

  // Another press, or the first battle's start again, starts no second battle.
  manager->SetCurrentGameplayCoins(12);
  manager->StartBattleClicked();
  manager->StartGame();
  EXPECT_EQ(manager->CurrentGameplayCoins(), 12);  // the first battle's reset did not run again
  EXPECT_EQ(Events(), (Strings{"MissionStarted 1"}));
}

TEST_F(RunPhasesTest, ThePauseBetweenWavesClearsTheFieldButTheBossAndReopensTheGrid) {
  InventoryItem* item = StartFirstBattle();
  for (const char* tag : {"Enemy", "Enemy", "Enemy_Boss"}) Create(tag)->SetTag(tag);
  StepFrames(30);
  ASSERT_GT(Count("Warrior"), 0);
  ASSERT_NE(item->FillImage, nullptr);
  ASSERT_LT(item->FillImage->fillAmount, 1.0f);

  const engine::RoutineHandle pause = manager->StartCoroutine(manager->ShowAfterWaveInventory());
  StepFrames(1);
  EXPECT_EQ(Count("Warrior"), 0);
  EXPECT_EQ(Count("Enemy"), 0);
  EXPECT_EQ(Count("Enemy_Boss"), 1);
  EXPECT_EQ(item->gameObject()->GetComponent<WarriorDeckSlotController>(), nullptr);
  EXPECT_EQ(item->FillImage->fillAmount, 0.0f);
  EXPECT_TRUE(grid->IsEnabled);
  EXPECT_TRUE(gridAnimator->GetBool("isShow"));
  EXPECT_TRUE(manager->IsInGameWaveActive());
  EXPECT_FALSE(manager->rollButton->interactable);
  const int spawns = Played(GameSounds::kDeckSlotSpawn);

  StepFrames(118);
  EXPECT_EQ(SideItems(), 0);
  StepFrames(4);  // 2 s after the wave: the free roll
  EXPECT_GT(SideItems(), 0);
  EXPECT_EQ(Played(GameSounds::kDeckSlotSpawn), spawns);  // the removed slot spawned no more
  StepFrames(1);
  EXPECT_TRUE(manager->rollButton->interactable);
  EXPECT_TRUE(scene().routines().IsRunning(pause));

  // The next battle: the slot comes back, the spawner's wait ends on the frame the grid closes.
  manager->StartBattleClicked();
  EXPECT_NE(item->gameObject()->GetComponent<WarriorDeckSlotController>(), nullptr);
  EXPECT_EQ(Events(), (Strings{"MissionStarted 1", "MissionStarted 1"}));
  StepFrames(1);
  EXPECT_FALSE(scene().routines().IsRunning(pause));
  EXPECT_TRUE(manager->IsInGameWaveActive());
}

TEST_F(RunPhasesTest, SendingTheAppToTheBackgroundPausesOnlyARunningUnpausedGame) {
  struct Phase {
    const char* name;
    bool opens;
  };
  const auto expectPhase = [&](const Phase& phase) {
    EXPECT_EQ(manager->ApplicationPauseOpensPauseScreen(), phase.opens) << phase.name;
  };
  expectPhase({"main menu", false});
  PlayAndOpenGrid();
  expectPhase({"first preparation", false});
  Place(*grid, "warrior_sword_common", {0, 0});
  manager->StartBattleClicked();
  expectPhase({"battle", true});
  manager->PauseGame();
  expectPhase({"paused", false});
  manager->ResumeGame();
  manager->StartCoroutine(manager->ShowAfterWaveInventory());
  expectPhase({"between waves", true});
  manager->WinGame();
  expectPhase({"game over after a win", true});
  manager->ReturnToMainMenu();
  expectPhase({"back in the main menu", false});
  manager->OnApplicationPause(true);  // nothing to pause here
  EXPECT_FALSE(manager->isGamePaused);
}

TEST_F(RunPhasesTest, WarriorsAppearAtTheSpawnPointWithinAFifthOfAUnitUpOrDown) {
  manager->SpawnWarrior("warrior_sword_common", 3);
  manager->SpawnWarrior("warrior_sword_common", 0);
  manager->SpawnWarrior("warrior_sword_common", -2);
  StepFrames(1);
  const std::vector<engine::GameObject*> warriors = scene().FindGameObjectsWithTag("Warrior");
  ASSERT_EQ(warriors.size(), 3u);
  for (engine::GameObject* warrior : warriors) {
    const engine::Vec3 at = warrior->transform()->position();
    EXPECT_FLOAT_EQ(at.x, -2);
    EXPECT_LE(std::abs(at.y - 1), 0.2f + 1e-5f);
  }
  manager->SpawnWarrior("warrior_dragon_epic", 2);  // no such template: skipped with a warning
  StepFrames(1);
  EXPECT_EQ(Count("Warrior"), 3);
  EXPECT_TRUE(log.Contains("Prefabs/Warriors/warrior_dragon_epic", engine::LogLevel::Warning));
  manager->ClearAllWarriors();
  StepFrames(1);
  EXPECT_EQ(Count("Warrior"), 0);
}

TEST_F(RunPhasesTest, FoodAndCoinsFromTheBattleShowADropButASaleDoesNot) {
  manager->SetCurrentFood(10);
  manager->CollectFood(7, {});
  EXPECT_EQ(manager->CurrentFood(), 17);
  EXPECT_EQ(Played(GameSounds::kFoodPickup), 0);
  manager->CollectFood(3, {1, 2, 0});
  manager->CollectGameplayCoins(5'000'000'000, {1, 2, 0});
  EXPECT_EQ(manager->CurrentFood(), 20);
  EXPECT_EQ(manager->CurrentGameplayCoins(), 5'000'000'000);
  EXPECT_EQ(Played(GameSounds::kFoodPickup), 1);
  EXPECT_EQ(Played(GameSounds::kCoinPickup), 1);
  EXPECT_EQ(manager->CurrentCoins(), 0);  // run coins reach the balance only when collected
}

TEST_F(RunPhasesTest, TheRunsStatisticsStartAtPlayAndCountEarningsWavesAndTheGridAtEachBattle) {
  RunStatistics& stats = RunStatistics::Current();
  stats.RecordWaveCleared();  // left over from the run before
  StartFirstBattle("warrior_bow_common");
  EXPECT_EQ(stats.WavesCleared(), 0);
  EXPECT_EQ(stats.GridsAtBattleStart(), (std::vector<Strings>{{"warrior_bow_common"}}));

  manager->CollectFood(3, {1, 2, 0});
  manager->CollectFood(4, {});  // a sale earns food too
  manager->CollectFood(-5, {});
  manager->CollectGameplayCoins(7, {1, 2, 0});
  EXPECT_EQ(stats.FoodEarned(), 7);
  EXPECT_EQ(stats.CoinsEarned(), 7);

  manager->StartCoroutine(manager->ShowAfterWaveInventory());
  StepFrames(1);
  EXPECT_EQ(stats.WavesCleared(), 1);
  Place(*grid, "warrior_sword_common", {3, 3});
  manager->StartBattleClicked();
  ASSERT_EQ(stats.GridsAtBattleStart().size(), 2u);
  EXPECT_EQ(stats.GridsAtBattleStart()[1].size(), 2u);
}

TEST_F(RunPhasesTest, TheNextWavesPreviewShowsWhileTheGridIsOpen) {
  engine::GameObject* preview = FromTemplate("Prefabs/UI/WavePreview", inGame);
  ASSERT_NE(preview, nullptr);
  PlayAndOpenGrid();
  EXPECT_TRUE(preview->activeSelf());
  EXPECT_EQ(preview->GetComponent<WavePreview>()->title->text, "Next: wave 1");
  Place(*grid, "warrior_sword_common", {0, 0});
  manager->StartBattleClicked();
  EXPECT_FALSE(preview->activeSelf());
  manager->StartCoroutine(manager->ShowAfterWaveInventory());
  StepFrames(1);
  EXPECT_TRUE(preview->activeSelf());
}

}  // namespace
