#include "game/flow/GameManagerController.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/EnemySpawnerController.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/menus/CoinsInGameBarController.h"
#include "game/menus/GameOverPopUpController.h"
#include "game/presentation/RollingBackground.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/StoredInt64.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameSounds.h"
#include "game/foundation/StringUtilities.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"

namespace {

constexpr const char* kCoinsKey = "CurrentCoins";
constexpr const char* kDifficultyKey = "CurrentDifficultyLevel";
constexpr const char* kTowerLevelKey = "TowerLevel";

// Tests start without a manager, also after one whose object never went through a scene's teardown.
const engine::StaticResets::Registrar kReset{[] { GameManagerController::instance = nullptr; }};

template <typename Key>
using WeightTable = std::array<std::pair<Key, const char*>, std::is_same_v<Key, WarriorTier> ? 3 : 5>;

// Insertion order decides both the walk of the draw and its fallback, the last entry.
constexpr WeightTable<int> kCountWeights{{{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}}};
constexpr WeightTable<WarriorTier> kTierWeights{
    {{WarriorTier::Common, "common"}, {WarriorTier::Rare, "rare"}, {WarriorTier::Epic, "epic"}}};
constexpr WeightTable<WarriorType> kTypeWeights{{{WarriorType::Potion, "warrior_potion"},
                                                 {WarriorType::Shield, "warrior_shield"},
                                                 {WarriorType::Sword, "warrior_sword"},
                                                 {WarriorType::Bow, "warrior_bow"},
                                                 {WarriorType::Catapult, "warrior_catapult"}}};
constexpr std::array kAttackTypes{WarriorType::Bow, WarriorType::Catapult, WarriorType::Sword};

// A random integer in [0, bound); 0 when the bound is not above 0. Sums of 32-bit weights can pass the
// 32-bit range, so the draw widens when it must.
int64_t DrawBelow(int64_t bound) {
  if (bound <= 0) return 0;
  if (bound <= INT_MAX) return engine::Random::Range(0, static_cast<int>(bound));
  const uint64_t wide = (uint64_t{engine::Random::NextUInt()} << 32) | engine::Random::NextUInt();
  return static_cast<int64_t>(wide % static_cast<uint64_t>(bound));
}

template <typename Key, size_t N>
Key WeightedDraw(const engine::JsonNode& chances, const std::array<std::pair<Key, const char*>, N>& table) {
  std::array<int64_t, N> weights{};
  int64_t sum = 0;
  for (size_t i = 0; i < N; ++i) {
    weights[i] = std::max(0, chances[table[i].second].AsInt());
    sum += weights[i];
  }
  const int64_t drawn = DrawBelow(sum);
  int64_t running = 0;
  for (size_t i = 0; i < N; ++i) {
    running += weights[i];
    if (drawn < running) return table[i].first;
  }
  return table.back().first;
}

bool IsAttacking(WarriorType type) {
  return std::find(kAttackTypes.begin(), kAttackTypes.end(), type) != kAttackTypes.end();
}

const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

}  // namespace

void GameManagerController::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("isGamePaused", isGamePaused);
  visitor.Field("isDataLoaded", isDataLoaded);
  visitor.Field("MainMenuHolder", MainMenuHolder);
  visitor.Field("InGameMenuHolder", InGameMenuHolder);
  visitor.Field("InGameMainHolder", InGameMainHolder);
  visitor.Field("Inventory", Inventory);
  visitor.Field("enemySpawnerControllerInst", enemySpawnerControllerInst);
  visitor.Field("warriorsTowerControllerInst", warriorsTowerControllerInst);
  visitor.Field("gameOverPopUpControllerInst", gameOverPopUpControllerInst);
  visitor.Field("spawnPointWarrior", spawnPointWarrior);
  visitor.Field("coinsInGameBarControllerInst", coinsInGameBarControllerInst);
  visitor.Field("battleButton", battleButton);
  visitor.Field("rollButton", rollButton);
  visitor.Field("moveScreenTarget", moveScreenTarget);
  visitor.Field("RollingBackground", RollingBackground);
  visitor.Field("PlayerChestCartAnimator", PlayerChestCartAnimator);
  visitor.Field("currentFoodText", currentFoodText);
  visitor.Field("rollPriceFoodText", rollPriceFoodText);
  // Runs start with "StartFood" at Play; a scene without the menus (the inventory sandbox) sets it here.
  visitor.Field("_currentFood", _currentFood);
}

void GameManagerController::Awake() {
  instance = this;
  GameData::SetCurrent(&_gameData);
}

void GameManagerController::Start() {
  if (const engine::SettingsStore* store = engine::SettingsStore::Current()) {
    _currentCoins = engine::GetInt64(*store, kCoinsKey, _currentCoins);
    _currentDifficultyLevel = store->GetInt(kDifficultyKey, _currentDifficultyLevel);
    _towerLevel = store->GetInt(kTowerLevelKey, _towerLevel);
  }
  _gameData.Load();
  _currentGameplayCoins = 0;
  isDataLoaded = true;
  if (rollPriceFoodText) rollPriceFoodText->text = std::to_string(RollFoodPrice());
}

void GameManagerController::Update() {
  if (engine::Time::frameCount() % 2 == 0 && battleButton) {
    battleButton->interactable = Inventory && Inventory->HasItems();
  }
  UpdateFoodCounter();
  if (rollButton) rollButton->interactable = _currentFood >= RollFoodPrice();
}

void GameManagerController::UpdateFoodCounter() {
  if (_currentFood == _lastFood) return;
  _lastFood = _currentFood;
  if (!currentFoodText) return;
  currentFoodText->text = BrindlewoodGames::StringUtilities::longToVisualStringAbbreviated(_currentFood);
  _punchSequence.Kill();
  engine::Transform* punched = currentFoodText->transform()->parent();
  if (punched == nullptr) return;
  _punchSequence = engine::Tweens::MakeSequence();
  _punchSequence.Append(engine::Tweens::Scale(punched, 1.1f, 0.2f))
      .Append(engine::Tweens::Scale(punched, 0.95f, 0.2f))
      .Append(engine::Tweens::Scale(punched, 1.0f, 0.2f));
}

void GameManagerController::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (GameData::Current() == &_gameData) GameData::SetCurrent(nullptr);
}

// --- Currencies ---

void GameManagerController::StoreCoins() const {
  if (engine::SettingsStore* store = engine::SettingsStore::Current())
    engine::SetInt64(*store, kCoinsKey, _currentCoins);
}

void GameManagerController::CollectCoins(int64_t coinsAmount) {
  _currentCoins += coinsAmount;
  StoreCoins();
}

void GameManagerController::TakeCoins(int64_t coinsAmount) {
  _currentCoins -= coinsAmount;
  StoreCoins();
}

// --- The roll ---

int GameManagerController::RollFoodPrice() const {
  return _gameData.RollFoodPrice();
}

void GameManagerController::OnRollClicked() {
  // The roll control is disabled below the price; a call that comes anyway must not run the food negative.
  if (_chargeRoll && _currentFood < RollFoodPrice()) return;
  engine::Log::Info("OnRollClicked _addAttackItem {0} _chargeRoll {1}", TrueFalse(_addAttackItem),
                    TrueFalse(_chargeRoll));
  bool completed = false;
  try {
    completed = AddRolledItems();
  } catch (const std::exception& error) {
    engine::Log::Error("The roll was cut short: {}", error.what());
  }
  if (completed) engine::SoundPlayer::PlayEffect(GameSounds::kRoll);
  if (completed && _chargeRoll) _currentFood -= RollFoodPrice();
  _chargeRoll = true;
  _addAttackItem = false;
}

bool GameManagerController::AddRolledItems() {
  if (!Inventory) {
    engine::Log::Warning("The roll has no grid to put its items beside.");
    return false;
  }
  Inventory->ClearOutSideItems();
  const int count = GetRandomItemCount();
  std::array<WarriorType, kCountWeights.size()> drawn{};
  for (int i = 0; i < count; ++i) {
    const WarriorTier tier = GetRandomTier();  // always before the type
    const bool guaranteeAttacker =
        i == count - 1 && _addAttackItem && std::none_of(drawn.begin(), drawn.begin() + i, IsAttacking);
    const WarriorType type = guaranteeAttacker ? GetRandomAttackType() : GetRandomType();
    drawn[i] = type;
    const std::string id = GetWarriorId(tier, type);
    if (Inventory->AddItemOutSide(id) == nullptr) {
      engine::Log::Warning("The roll found no catalogue item {}.", id);
      return false;
    }
  }
  return true;
}

void GameManagerController::ShowInventory() {
  if (Inventory) Inventory->IsEnabled = true;
  _chargeRoll = false;
  OnRollClicked();
}

int GameManagerController::GetRandomItemCount() const {
  return WeightedDraw(dropChanceData["item_count_chances"], kCountWeights);
}

WarriorTier GameManagerController::GetRandomTier() const {
  return WeightedDraw(dropChanceData["item_tier_chances"], kTierWeights);
}

WarriorType GameManagerController::GetRandomType() const {
  return WeightedDraw(dropChanceData["item_type_chances"], kTypeWeights);
}

WarriorType GameManagerController::GetRandomAttackType() const {
  const WarriorType type = kAttackTypes[engine::Random::Range(0, static_cast<int>(kAttackTypes.size()))];
  engine::Log::Info("Adding attack item {}", ToString(type));
  return type;
}

std::string GameManagerController::GetWarriorId(WarriorTier tier, WarriorType warriorType) {
  return MakeWarriorId(tier, warriorType);
}

WarriorType GameManagerController::GetUnitType(std::string_view id) {
  const std::optional<WarriorType> type = UnitTypeFromId(id);
  if (!type) throw std::invalid_argument("'" + std::string(id) + "' names no WarriorType");
  return *type;
}

void GameManagerController::Methods(engine::MethodVisitor& visitor) {
  visitor.Method("OnRollClicked", &GameManagerController::OnRollClicked);
  visitor.Method("ShowInventory", &GameManagerController::ShowInventory);
}
