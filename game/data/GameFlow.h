#pragma once
// What the subsystems below the game manager ask of the run in play. The game manager implements it and
// publishes itself (SetCurrent) while it exists; the battle units, the spawner, the effects and the screens
// reach the run only through here, so none of them includes game/flow.
//   if (GameFlow* flow = GameFlow::Current()) flow->CollectFood(3, position);
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

class WaveDisplay;

class GameFlow {
 public:
  virtual ~GameFlow() = default;

  // The run in play, or null (no game manager in the scene).
  static GameFlow* Current();
  static void SetCurrent(GameFlow* flow);

  // --- State the battle reads ---
  virtual bool IsPaused() const = 0;             // the pause flag the battle tests itself
  virtual bool IsBackgroundRolling() const = 0;  // warriors hold while the background scrolls
  virtual bool IsDataLoaded() const = 0;
  virtual bool HasBattleStarted() const = 0;
  virtual int CurrentDifficultyLevel() const = 0;
  virtual int TowerLevel() const = 0;
  virtual int64_t CurrentCoins() const = 0;
  virtual int64_t CurrentGameplayCoins() const = 0;
  virtual void SetCurrentGameplayCoins(int64_t value) = 0;

  // --- What the battle reports ---
  // Adds food to the run; a drop flies from `effectPosition` unless it is the zero vector.
  virtual void CollectFood(int foodAmount, engine::Vec3 effectPosition) = 0;
  // Adds coins to the run; a coin drop always flies from `effectPosition`.
  virtual void CollectGameplayCoins(int64_t coinsAmount, engine::Vec3 effectPosition) = 0;
  virtual void WinGame() = 0;         // the boss has died
  virtual void TowerDestroyed() = 0;  // the tower has fallen
  // The pause between waves: the spawner runs it on itself and waits for its end.
  virtual engine::Routine ShowAfterWaveInventory() = 0;

  // --- What the screens ask for ---
  virtual void PlayGameClicked() = 0;
  virtual void StartBattleClicked() = 0;
  virtual void ResetGameClicked() = 0;
  virtual void PauseGame() = 0;
  virtual void ResumeGame() = 0;
  virtual void EndGame() = 0;
  // The pause screen's surrender: mission failed and EndGame at once, while the run is in progress; after
  // the run has ended (won, or the tower fallen) it does nothing, and the screen only closes.
  virtual void Surrender() = 0;
  virtual void ReturnToMainMenu() = 0;
  virtual void CollectCoins(int64_t coinsAmount) = 0;
  // One warrior level bought in the upgrade menu. When the balance covers `price` (0 or more): subtracts it
  // and stores `level` as "<warriorId>_Level" together with the new balance in one batch
  // (WarriorLevelStore::StorePurchase), and returns true. Otherwise changes nothing and returns false.
  virtual bool BuyWarriorLevel(std::string_view warriorId, int level, int64_t price) = 0;

  // --- Where things are on the screens ---
  // Where flying coins end (the in-game coin bar's target element); null when the scene has none.
  virtual engine::Transform* CoinsTarget() const = 0;
  // The in-game screen's wave label and bar; null when the scene has none.
  virtual WaveDisplay* InGameWaveDisplay() const = 0;
};
