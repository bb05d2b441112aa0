#pragma once
// The game manager: reached from everywhere through `instance`, owner of the parsed game data documents,
// the currencies and the roll of random items into the side area.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/JsonNode.h"
#include "engine/tween/Sequence.h"
#include "game/Types.h"
#include "game/data/GameData.h"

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
class WarriorsTowerController;

class GameManagerController : public engine::Component {
  GameData _gameData;  // declared before the document views below, which refer into it

 public:
  static constexpr const char* kTypeName = "GameManagerController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // what controls in scenes call
  // At creation: the last one created becomes `instance`, and its documents the published GameData.
  void Awake() override;
  // First active: read the stored balance and levels, parse the five data documents, report the data
  // loaded and show the roll price.
  void Start() override;
  // The battle control on even frames, the food counter, then the roll control.
  void Update() override;
  void OnDestroy() override;

  static inline GameManagerController* instance = nullptr;  // cleared when its object goes away

  bool isGamePaused = false;
  bool isDataLoaded = false;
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

  // --- Currencies ---
  int64_t CurrentCoins() const { return _currentCoins; }
  void SetCurrentCoins(int64_t value) { _currentCoins = value; }
  int64_t CurrentGameplayCoins() const { return _currentGameplayCoins; }
  void SetCurrentGameplayCoins(int64_t value) { _currentGameplayCoins = value; }
  int CurrentFood() const { return _currentFood; }
  void SetCurrentFood(int value) { _currentFood = value; }
  int CurrentDifficultyLevel() const { return _currentDifficultyLevel; }
  void SetCurrentDifficultyLevel(int value) { _currentDifficultyLevel = value; }
  int TowerLevel() const { return _towerLevel; }
  void SetTowerLevel(int value) { _towerLevel = value; }
  // Both write the balance to the settings store (when there is one).
  void CollectCoins(int64_t coinsAmount);
  void TakeCoins(int64_t coinsAmount);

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
};
