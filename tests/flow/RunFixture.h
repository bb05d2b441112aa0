#pragma once
// A run's scene without the art: the grid with side slots and its "isShow" animator, the two screen roots
// with canvas groups, the spawner, the tower, the game-over screen, the warriors' spawn point, the battle and
// roll controls, a settings store in a fresh folder, the recording analytics behind the mission bridge and a
// recording sound output. The wall clock is the test's own (realtime), so Play's wait costs no real time.
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/RecordingAnalytics.h"
#include "engine/anim/Animator.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/flow/VantorController.h"
#include "game/menus/GameOverPopUpController.h"
#include "game/menus/InGameMenuController.h"
#include "tests/support/InventoryFixture.h"
#include "tests/support/TempDirectory.h"

namespace testing_support {

class RunFixture : public InventoryFixture {
 protected:
  RunFixture() : store(std::make_unique<engine::SettingsStore>(folder.Path())), player(&audio, nullptr) {
    engine::Time::SetRealtimeClock([this] { return realtime; });
    engine::SettingsStore::SetCurrent(store.get());
    engine::AnalyticsService::SetCurrent(&analytics);
    engine::SoundPlayer::SetCurrent(&player);
    Create("Vantor")->AddComponent<VantorController>();
    manager = GameManagerController::instance;
    mainMenu = Create("MainMenu", canvas);
    mainMenu->AddComponent<engine::CanvasGroup>();
    inGame = Create("InGame", canvas);
    inGame->AddComponent<engine::CanvasGroup>();
    inGame->AddComponent<InGameMenuController>();
    manager->MainMenuHolder = mainMenu;
    manager->InGameMenuHolder = inGame;
    // No spawner is wired: these tests play the waves' part themselves (enemies, the pause between waves).
    engine::GameObject* tower = Create("Tower");
    tower->SetTag("Warrior_Base");
    auto* towerController = tower->AddComponent<WarriorsTowerController>();
    towerController->towerDestroyAnimator = tower->AddComponent<engine::Animator>();
    manager->warriorsTowerControllerInst = towerController;
    manager->gameOverPopUpControllerInst =
        Create("GameOver", canvas)->AddComponent<GameOverPopUpController>();
    engine::GameObject* spawnPoint = Create("WarriorSpawn");
    spawnPoint->transform()->SetPosition({-2, 1, 0});
    manager->spawnPointWarrior = spawnPoint->transform();
    manager->battleButton = Create("Battle", canvas)->AddComponent<engine::Button>();
    manager->rollButton = Create("Roll", canvas)->AddComponent<engine::Button>();
    grid = MakeGrid(6, 6, 5);  // the manager's start-up runs in this frame
    gridAnimator = grid->gameObject()->AddComponent<engine::Animator>();
    manager->Inventory = grid;
  }
  ~RunFixture() override {
    engine::SoundPlayer::SetCurrent(nullptr);
    engine::AnalyticsService::SetCurrent(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
    engine::Time::SetRealtimeClock({});
  }

  // Play, then the wall-clock wait and the free roll that opens the grid.
  void PlayAndOpenGrid() {
    manager->PlayGameClicked();
    realtime += 1.6;
    StepFrames(1);
  }
  // From the main menu to the first battle, with one sword in the grid.
  InventoryItem* StartFirstBattle(const char* id = "warrior_sword_common") {
    PlayAndOpenGrid();
    InventoryItem* item = Place(*grid, id, {0, 0});
    manager->StartBattleClicked();
    return item;
  }
  // Closes the store and opens the file afresh, as the next launch would.
  void ReopenStore() {
    engine::SettingsStore::SetCurrent(nullptr);
    store.reset();
    store = std::make_unique<engine::SettingsStore>(folder.Path());
    engine::SettingsStore::SetCurrent(store.get());
  }
  int Count(const char* tag) { return static_cast<int>(scene().FindGameObjectsWithTag(tag).size()); }
  // The analytics events as "MissionStarted 1", "MissionCompleted", "MissionFailed".
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const engine::AnalyticsEvent& event : analytics.Events())
      names.push_back(event.missionNumber ? event.name + " " + std::to_string(*event.missionNumber)
                                          : event.name);
    return names;
  }
  int Played(const char* effect) const {
    int count = 0;
    for (const std::string& played : audio.Effects()) count += played == effect;
    return count;
  }

  double realtime = 0;
  TempDirectory folder;
  std::unique_ptr<engine::SettingsStore> store;
  engine::RecordingAnalytics analytics;
  engine::RecordingAudio audio;
  engine::SoundPlayer player;
  GameManagerController* manager = nullptr;
  engine::GameObject* mainMenu = nullptr;
  engine::GameObject* inGame = nullptr;
  Inventory* grid = nullptr;
  engine::Animator* gridAnimator = nullptr;
};

}  // namespace testing_support
