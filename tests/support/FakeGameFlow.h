#pragma once
// A stand-in for the run that the battle and the screens report to, for tests that run them without a game
// manager. It publishes itself for its lifetime and records every report in order.
#include <string>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "game/data/GameFlow.h"
#include "game/data/WarriorLevelStore.h"

namespace testing_support {

class FakeGameFlow : public GameFlow {
 public:
  FakeGameFlow() { GameFlow::SetCurrent(this); }
  ~FakeGameFlow() override {
    if (GameFlow::Current() == this) GameFlow::SetCurrent(nullptr);
  }
  FakeGameFlow(const FakeGameFlow&) = delete;
  FakeGameFlow& operator=(const FakeGameFlow&) = delete;

  // What the fake reports; tests set these.
  bool paused = false;
  bool backgroundRolling = false;
  bool dataLoaded = true;
  bool battleStarted = true;
  int difficultyLevel = 1;
  int towerLevel = 1;
  int64_t coins = 0;
  int64_t gameplayCoins = 0;
  int food = 0;
  engine::Transform* coinsTarget = nullptr;
  WaveDisplay* waveDisplay = nullptr;
  // How long the pause between waves lasts, in frames; the routine ends after it.
  int afterWaveFrames = 1;

  // Every call, in order: "CollectFood 3", "CollectGameplayCoins 5", "WinGame", "TowerDestroyed", ...
  std::vector<std::string> calls;
  std::vector<engine::Vec3> effectPositions;  // of the collect calls, in order

  bool IsPaused() const override { return paused; }
  bool IsBackgroundRolling() const override { return backgroundRolling; }
  bool IsDataLoaded() const override { return dataLoaded; }
  bool HasBattleStarted() const override { return battleStarted; }
  int CurrentDifficultyLevel() const override { return difficultyLevel; }
  int TowerLevel() const override { return towerLevel; }
  int64_t CurrentCoins() const override { return coins; }
  int64_t CurrentGameplayCoins() const override { return gameplayCoins; }
  void SetCurrentGameplayCoins(int64_t value) override { gameplayCoins = value; }

  void CollectFood(int foodAmount, engine::Vec3 effectPosition) override {
    food += foodAmount;
    effectPositions.push_back(effectPosition);
    calls.push_back("CollectFood " + std::to_string(foodAmount));
  }
  void CollectGameplayCoins(int64_t coinsAmount, engine::Vec3 effectPosition) override {
    gameplayCoins += coinsAmount;
    effectPositions.push_back(effectPosition);
    calls.push_back("CollectGameplayCoins " + std::to_string(coinsAmount));
  }
  void WinGame() override { calls.emplace_back("WinGame"); }
  void TowerDestroyed() override { calls.emplace_back("TowerDestroyed"); }
  engine::Routine ShowAfterWaveInventory() override {
    calls.emplace_back("ShowAfterWaveInventory");
    for (int frame = 0; frame < afterWaveFrames; ++frame) co_await engine::NextFrame();
  }
  void PlayGameClicked() override { calls.emplace_back("PlayGameClicked"); }
  void StartBattleClicked() override { calls.emplace_back("StartBattleClicked"); }
  void ResetGameClicked() override { calls.emplace_back("ResetGameClicked"); }
  void PauseGame() override {
    paused = true;
    calls.emplace_back("PauseGame");
  }
  void ResumeGame() override {
    paused = false;
    calls.emplace_back("ResumeGame");
  }
  void EndGame() override { calls.emplace_back("EndGame"); }
  void Surrender() override { calls.emplace_back("Surrender"); }
  void ReturnToMainMenu() override { calls.emplace_back("ReturnToMainMenu"); }
  void CollectCoins(int64_t coinsAmount) override {
    coins += coinsAmount;
    calls.push_back("CollectCoins " + std::to_string(coinsAmount));
  }
  // As the game manager does it, on `coins` and the current settings store.
  bool BuyWarriorLevel(std::string_view warriorId, int level, int64_t price) override {
    calls.push_back("BuyWarriorLevel " + std::string(warriorId) + " " + std::to_string(level) + " " +
                    std::to_string(price));
    if (price < 0 || coins < price) return false;
    coins -= price;
    if (engine::SettingsStore* store = engine::SettingsStore::Current())
      WarriorLevelStore::StorePurchase(*store, warriorId, level, coins);
    return true;
  }
  engine::Transform* CoinsTarget() const override { return coinsTarget; }
  WaveDisplay* InGameWaveDisplay() const override { return waveDisplay; }
};

}  // namespace testing_support
