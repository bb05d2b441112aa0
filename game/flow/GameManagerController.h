#pragma once
// The game manager: reached from everywhere through `instance`, owner of the parsed game data documents,
// the currencies, the run's states from the main menu to the game-over screen, the living warriors and the
// roll of random items into the side area. Below game/flow it is reached as the GameFlow in play.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/JsonNode.h"
#include "engine/tween/Sequence.h"
#include "game/Types.h"
#include "game/data/GameData.h"
#include "game/data/GameFlow.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
namespace Gameplay {
class RollingBackground;
}

class CoinsInGameBarController;
class EnemySpawnerController;
class GameOverPopUpController;
class Inventory;
class WarriorController;
class WarriorsTowerController;

class GameManagerController : public engine::Component, public GameFlow {
  GameData _gameData;  // declared before the document views below, which refer into it

 public:
  static constexpr const char* kTypeName = "GameManagerController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // what controls in scenes call
  // At creation: the last one created becomes `instance`, its documents the published GameData and itself
  // the GameFlow in play.
  void Awake() override;
  // First active: StartUp.
  void Start() override;
  // On even frames the battle control and the warriors' reach of the scroll marker; every frame the
  // background and cart, the food counter, then the roll control.
  void Update() override;
  void OnDestroy() override;
  // Sent to the background while ApplicationPauseOpensPauseScreen: the pause screen opens.
  void OnApplicationPause(bool pauseStatus) override;
  // From the first battle of a run until the main menu (the game-over screen included), unless paused.
  bool ApplicationPauseOpensPauseScreen() const { return !isGamePaused && hasBattleStarted; }

  static inline GameManagerController* instance = nullptr;  // cleared when its object goes away
  // Stored int: the difficulty level of the next run.
  static constexpr const char* kDifficultyKey = "CurrentDifficultyLevel";

  bool isGamePaused = false;
  bool isDataLoaded = false;
  bool hasBattleStarted = false;     // from the first battle start of a run until the main menu
  bool IsRollingBackground = false;  // a living warrior has reached the scroll marker's x
  // The parsed documents under the names the rest of the game knows them by; views into the GameData this
  // manager owns and publishes (GameData::Current()).
  engine::JsonNode& enemySpawnData = _gameData.enemySpawnData;
  engine::JsonNode& enemiesData = _gameData.enemiesData;
  engine::JsonNode& warriorsData = _gameData.warriorsData;
  engine::JsonNode& generalData = _gameData.generalData;
  engine::JsonNode& dropChanceData = _gameData.dropChanceData;

  // --- Wired in the scene ---
  engine::Ref<engine::GameObject> MainMenuHolder;    // with a canvas group for the fades
  engine::Ref<engine::GameObject> InGameMenuHolder;  // with a canvas group and the InGameMenuController
  engine::Ref<engine::RectTransform> InGameMainHolder;
  engine::Ref<::Inventory> Inventory;  // its object's animator slides the grid in and out ("isShow")
  engine::Ref<EnemySpawnerController> enemySpawnerControllerInst;
  engine::Ref<WarriorsTowerController> warriorsTowerControllerInst;
  engine::Ref<GameOverPopUpController> gameOverPopUpControllerInst;
  engine::Ref<engine::Transform> spawnPointWarrior;
  engine::Ref<CoinsInGameBarController> coinsInGameBarControllerInst;
  engine::Ref<engine::Button> battleButton;         // interactable while the grid holds an item
  engine::Ref<engine::Button> rollButton;           // interactable while the food covers the roll price
  engine::Ref<engine::Transform> moveScreenTarget;  // warriors past its x roll the background
  engine::Ref<Gameplay::RollingBackground> RollingBackground;
  engine::Ref<engine::Animator> PlayerChestCartAnimator;  // "isMoving" mirrors IsRollingBackground
  engine::Ref<engine::Text> currentFoodText;              // its parent is what the punch scales
  engine::Ref<engine::Text> rollPriceFoodText;

  // Reads the stored balance and levels, parses the five data documents, reports the data loaded and
  // shows the roll price, with the main menu up. Run again by a reset of progress.
  void StartUp();

  // --- The run ---
  // Reloads the catalogue (unless a run is between waves), fades the in-game screen in and the main menu
  // out, sets the start food and, 1.5 s of wall-clock time later, opens the grid with a free roll that
  // holds an attacker. The roll control stays off until that roll.
  void PlayGameClicked() override;
  // Sends mission started, slides the grid away and StartGame; refused unless the grid is open.
  void StartBattleClicked() override;
  // The first battle of a run starts the spawner and resets the tower; every battle turns the grid items
  // into deck slots, each spawning at once.
  void StartGame();
  // The pause between waves that the spawner waits for: clears the field but the boss, opens the grid, a
  // free roll 2 s later, and ends on the first frame the grid is closed again.
  engine::Routine ShowAfterWaveInventory() override;
  // The boss has died: mission completed, levels up and saved, enemies gone, game-over screen. The grid
  // and its items stay; their deck slots stop.
  void WinGame() override;
  // The tower has fallen: warriors gone, spawner stopped, mission failed, EndGame 2 s later.
  void TowerDestroyed() override;
  // The run is lost: warriors and deck slots gone, grid emptied, game-over screen, spawner stopped.
  void EndGame() override;
  // From the pause screen: mission failed and EndGame at once. After the run has ended it does nothing.
  void Surrender() override;
  // Back from the game-over screen; a pending EndGame is dropped.
  void ReturnToMainMenu() override;
  // Erases every stored key, sets the progress back to its start and runs StartUp again.
  void ResetGameClicked() override;
  void PauseGame() override { isGamePaused = true; }
  void ResumeGame() override { isGamePaused = false; }
  // warriorsCount warriors of "Prefabs/Warriors/<warriorID>" at the spawn point, each up to 0.2 above or
  // below it. A missing template is skipped with a warning.
  void SpawnWarrior(const std::string& warriorID, int warriorsCount);
  // Destroys every "Warrior" object and forgets the living warriors.
  void ClearAllWarriors();
  // The preparation screen's look at the next battle, shown as the grid opens and hidden as it closes.
  void ShowWavePreview(bool shown);
  // The catalogue identifiers of the grid's items, in the grid's order.
  std::vector<std::string> GridItemIds() const;
  // From the start of the first battle until a win, the tower's fall or a surrender.
  bool IsRunInProgress() const { return _runInProgress; }
  bool IsInGameWaveActive() const { return _inGameWaveActive; }

  // --- GameFlow ---
  bool IsPaused() const override { return isGamePaused; }
  bool IsBackgroundRolling() const override { return IsRollingBackground; }
  bool IsDataLoaded() const override { return isDataLoaded; }
  bool HasBattleStarted() const override { return hasBattleStarted; }
  engine::Transform* CoinsTarget() const override;
  WaveDisplay* InGameWaveDisplay() const override;

  // --- Currencies ---
  int64_t CurrentCoins() const override { return _currentCoins; }
  void SetCurrentCoins(int64_t value) { _currentCoins = value; }
  int64_t CurrentGameplayCoins() const override { return _currentGameplayCoins; }
  void SetCurrentGameplayCoins(int64_t value) override { _currentGameplayCoins = value; }
  int CurrentFood() const { return _currentFood; }
  void SetCurrentFood(int value) { _currentFood = value; }
  int CurrentDifficultyLevel() const override { return _currentDifficultyLevel; }
  void SetCurrentDifficultyLevel(int value) { _currentDifficultyLevel = value; }
  int TowerLevel() const override { return _towerLevel; }
  void SetTowerLevel(int value) { _towerLevel = value; }
  // Food for the run; a drop flies from effectPosition unless it is the zero vector (a sale).
  void CollectFood(int foodAmount, engine::Vec3 effectPosition) override;
  // Coins for the run, with a coin drop from effectPosition.
  void CollectGameplayCoins(int64_t coinsAmount, engine::Vec3 effectPosition) override;
  // Both write the balance to the settings store (when there is one) at once, its two halves together.
  void CollectCoins(int64_t coinsAmount) override;
  void TakeCoins(int64_t coinsAmount);
  // The upgrade menu's purchase: false (and nothing changes) when the price is negative or the balance does
  // not cover it; otherwise the coins are paid and the new level and the balance are stored together.
  bool BuyWarriorLevel(std::string_view warriorId, int level, int64_t price) override;

  // --- The roll ---
  // The general document's "Gameplay" -> "RollFoodCost", read each time, within 0 to DataLimits::kMaxAmount.
  int RollFoodPrice() const;
  bool ChargeRoll() const { return _chargeRoll; }
  void SetChargeRoll(bool value) { _chargeRoll = value; }
  bool AddAttackItem() const { return _addAttackItem; }
  void SetAddAttackItem(bool value) { _addAttackItem = value; }
  // Empties the side area and puts 1 to 5 freshly drawn items there. A paid roll the food does not cover
  // does nothing. Food is charged only when every item was added; the flags are reset either way.
  void OnRollClicked();
  // The free roll that opens the grid.
  void ShowInventory();
  // True from Play, and from the end of a wave, until that phase's free roll: a paid roll there would be
  // wiped by it, so the roll control stays off.
  bool IsFreeRollPending() const { return _freeRollPending; }
  // Weighted draws from the drop document; a negative or missing weight counts as 0, and with no weight
  // at all each gives its table's last entry (5, Epic, Catapult).
  int GetRandomItemCount() const;
  WarriorTier GetRandomTier() const;
  WarriorType GetRandomType() const;
  // Bow, Catapult or Sword at even odds.
  WarriorType GetRandomAttackType() const;

  // "warrior_" + lower-case type + "_" + lower-case tier (MakeWarriorId).
  static std::string GetWarriorId(WarriorTier tier, WarriorType warriorType);
  // The type named by the identifier's second "_" piece; std::invalid_argument when it names none.
  static WarriorType GetUnitType(std::string_view id);

 private:
  void StoreCoins() const;
  void StoreLevels() const;
  engine::Routine WaitThenOpenGrid();
  void RefreshRollingBackground(bool pruneAndMeasure);
  // Deck slots of the grid items: stopped, or also removed with their fills emptied.
  void StopDeckSlots();
  void RemoveDeckSlots();
  void StopSpawner();
  void ResetWaveText();
  // A canvas-group fade of the holder from `from` to `to` over 0.5 s; deactivated at the end when `to` is 0.
  void FadeHolder(engine::GameObject* holder, float from, float to);
  void ShowGameOver();
  // Adds the roll's items; false when one of them could not be added.
  bool AddRolledItems();
  void UpdateFoodCounter();

  int64_t _currentCoins = 0;
  int64_t _currentGameplayCoins = 0;
  int _currentFood = 0;
  int _currentDifficultyLevel = 1;
  int _towerLevel = 1;
  int _lastFood = 2147483647;  // so the first frame always writes the counter
  engine::Sequence _punchSequence;
  bool _chargeRoll = true;
  bool _addAttackItem = false;
  std::vector<engine::Ref<WarriorController>> _allWarriors;
  bool _inGameWaveActive = false;  // from the first pause between waves until the run ends
  bool _runInProgress = false;     // the run-end handlers act once per run
  bool _endGamePending = false;    // the tower has fallen and EndGame is on its way
  bool _freeRollPending = false;
  engine::RoutineHandle _openGrid;
};
