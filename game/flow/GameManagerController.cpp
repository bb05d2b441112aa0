/*
 * Drives a run from the main menu to the game-over screen and keeps the player's currencies. Play
 * leads through a timed wait to a free roll and the open grid; the battle button closes the grid
 * and makes its items spawn; ShowAfterWaveInventory clears the field and opens the grid again. A
 * run ends through WinGame, or through TowerDestroyed or Surrender, which lead to EndGame. The
 * flags `_runInProgress`, `_inGameWaveActive` and `_endGamePending` decide which of these calls
 * take effect. Food and gameplay coins stay in memory; coins and levels go to the settings store.
 */
#include "game/flow/GameManagerController.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/EnemySpawnerController.h"
#include "game/battle/WarriorController.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/flow/VantorController.h"
#include "game/flow/WarriorDeckSlotController.h"
#include "game/menus/CoinsInGameBarController.h"
#include "game/menus/GameOverPopUpController.h"
#include "game/menus/InGameMenuController.h"
#include "game/menus/WavePreview.h"
#include "game/presentation/RollingBackground.h"

#include <algorithm>
#include <array>
#include <climits>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/StoredInt64.h"
#include "engine/data/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/DataLimits.h"
#include "game/data/GameSounds.h"
#include "game/data/RunStatistics.h"
#include "game/data/SaturatingMath.h"
#include "game/data/WarriorLevelStore.h"
#include "game/foundation/StringUtilities.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/ItemList.h"

namespace {

// data() works as a C string here because the view covers a whole string literal, whose closing
// null follows it; a view of part of a text would not do.
constexpr const char* kCoinsKey = WarriorLevelStore::kCoinsKey.data();
constexpr const char* kTowerLevelKey = "TowerLevel";

constexpr float kPlayWaitSeconds = 1.5f;  // wall clock: the pause flag does not hold it
constexpr float kAfterWaveRollSeconds = 2.0f;
constexpr float kEndGameDelaySeconds = 2.0f;
// Shorter than kPlayWaitSeconds, so at normal speed the menu's fade is over before the grid opens.
constexpr float kScreenFadeSeconds = 0.5f;
// The most a warrior's height may differ from the spawn point's either way: at y = 1 it lands
// between 0.8 and 1.2.
constexpr float kSpawnSpreadY = 0.2f;

// Holds the roll control off from a phase's start to its free roll; a routine stopped on the way (the run
// ended) releases it with its frame.
class FreeRollGate {
 public:
  // Keeps a reference, so the flag must outlive the gate. The flag is no counter: of two
  // overlapping gates, the first to end would clear it for both.
  explicit FreeRollGate(bool& pending) : _pending(pending) { _pending = true; }
  ~FreeRollGate() { _pending = false; }
  // A copy's destructor would clear the flag while the original still holds it.
  FreeRollGate(const FreeRollGate&) = delete;
  FreeRollGate& operator=(const FreeRollGate&) = delete;

 private:
  bool& _pending;
};

// A template by resource path, or null with a warning naming what is skipped.
std::shared_ptr<const engine::Template> LoadTemplateOrWarn(const std::string& path, const char* what) {
  std::shared_ptr<const engine::Template> loaded = engine::Resources::LoadTemplate(path);
  if (!loaded) engine::Log::Warning("No template {}; {} skipped.", path, what);
  return loaded;
}

// Tests start without a manager, also after one whose object never went through a scene's teardown.
const engine::StaticResets::Registrar kReset{[] { GameManagerController::instance = nullptr; }};

// Three entries for tiers and five for any other key, so adding a tier, a type or a count means
// changing the number here as well.
template <typename Key>
using WeightTable = std::array<std::pair<Key, const char*>, std::is_same_v<Key, WarriorTier> ? 3 : 5>;

// Insertion order decides both the walk of the draw and its fallback, the last entry.
constexpr WeightTable<int> kCountWeights{{{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}}};
// With no positive weight in the document the draw ends on the last entry: Epic here, Catapult for
// the types, 5 for the counts.
constexpr WeightTable<WarriorTier> kTierWeights{
    {{WarriorTier::Common, "common"}, {WarriorTier::Rare, "rare"}, {WarriorTier::Epic, "epic"}}};
constexpr WeightTable<WarriorType> kTypeWeights{{{WarriorType::Potion, "warrior_potion"},
                                                 {WarriorType::Shield, "warrior_shield"},
                                                 {WarriorType::Sword, "warrior_sword"},
                                                 {WarriorType::Bow, "warrior_bow"},
                                                 {WarriorType::Catapult, "warrior_catapult"}}};
// IsAttacking tests against this list and GetRandomAttackType draws from it, so both share one
// idea of an attacker.
constexpr std::array kAttackTypes{WarriorType::Bow, WarriorType::Catapult, WarriorType::Sword};

// A random integer in [0, bound); 0 when the bound is not above 0. Sums of 32-bit weights can pass the
// 32-bit range, so the draw widens when it must.
int64_t DrawBelow(int64_t bound) {
  // Also keeps the remainder below from dividing by 0.
  if (bound <= 0) return 0;
  if (bound <= INT_MAX) return engine::Random::Range(0, static_cast<int>(bound));
  // The first half is widened before the shift, because shifting a 32-bit value by 32 bits is
  // undefined.
  const uint64_t wide = (uint64_t{engine::Random::NextUInt()} << 32) | engine::Random::NextUInt();
  return static_cast<int64_t>(wide % static_cast<uint64_t>(bound));
}

// Draws a number below the sum of the weights and walks the table until the running sum passes it.
// With common 70, rare 25 and epic 5, a draw of 80 is not below 70 but is below 95, so the result
// is Rare. An entry of weight 0 is passed over unless the fallback reaches it.
template <typename Key, size_t N>
Key WeightedDraw(const engine::JsonNode& chances, const std::array<std::pair<Key, const char*>, N>& table) {
  std::array<int64_t, N> weights{};
  int64_t sum = 0;
  for (size_t i = 0; i < N; ++i) {
    // A negative weight counts as 0; otherwise the running sum could fall and shift the shares of
    // the other entries. A missing key reads as 0 too.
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

// The names are plain strings, so renaming a member does not rename its field; stored data goes by
// the string.
void GameManagerController::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("isGamePaused", isGamePaused);
  visitor.Field("isDataLoaded", isDataLoaded);
  visitor.Field("hasBattleStarted", hasBattleStarted);
  visitor.Field("IsRollingBackground", IsRollingBackground);
  visitor.Field("_inGameWaveActive", _inGameWaveActive);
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

// Publishes this object and its `_gameData` member for the rest of the game. Both are plain
// pointers into this object, which is why OnDestroy has to withdraw them.
void GameManagerController::Awake() {
  instance = this;
  GameData::SetCurrent(&_gameData);
  GameFlow::SetCurrent(this);
}

void GameManagerController::Start() {
  StartUp();
}

// Separate from Start because ResetGameClicked runs it again after wiping the store.
void GameManagerController::StartUp() {
  if (MainMenuHolder) MainMenuHolder->SetActive(true);
  if (InGameMenuHolder) InGameMenuHolder->SetActive(false);
  if (const engine::SettingsStore* store = engine::SettingsStore::Current()) {
    // The member's present value serves as the default, so a missing key leaves it unchanged, as
    // does having no store.
    _currentCoins = engine::GetInt64(*store, kCoinsKey, _currentCoins);
    _currentDifficultyLevel = store->GetInt(kDifficultyKey, _currentDifficultyLevel);
    _towerLevel = store->GetInt(kTowerLevelKey, _towerLevel);
  }
  // Must come before the price text below, since RollFoodPrice asks `_gameData`.
  _gameData.Load();
  _currentGameplayCoins = 0;
  isDataLoaded = true;
  hasBattleStarted = false;
  if (rollPriceFoodText) rollPriceFoodText->text = std::to_string(RollFoodPrice());
}

// The battle button and the scan of the warriors are refreshed on even frames only, while the food
// counter and the roll button follow on every frame.
void GameManagerController::Update() {
  const bool evenFrame = engine::Time::frameCount() % 2 == 0;
  if (evenFrame && battleButton) battleButton->interactable = Inventory && Inventory->HasItems();
  RefreshRollingBackground(evenFrame);
  UpdateFoodCounter();
  if (rollButton) rollButton->interactable = !_freeRollPending && _currentFood >= RollFoodPrice();
}

// Between measurements the last value of IsRollingBackground is applied again. The background
// rolls while at least one living warrior has reached the marker's x; without a marker it stands
// still.
void GameManagerController::RefreshRollingBackground(bool pruneAndMeasure) {
  if (pruneAndMeasure) {
    // Has to run before the search below, which dereferences each entry without testing it.
    std::erase_if(_allWarriors,
                  [](const engine::Ref<WarriorController>& warrior) { return !warrior || warrior->isDead; });
    const bool haveMarker = static_cast<bool>(moveScreenTarget);
    const float threshold = haveMarker ? moveScreenTarget->position().x : 0.0f;
    IsRollingBackground =
        haveMarker && std::any_of(_allWarriors.begin(), _allWarriors.end(), [&](const auto& warrior) {
          return warrior->transform()->position().x >= threshold;
        });
  }
  if (RollingBackground) RollingBackground->SetEnabled(IsRollingBackground);
  if (PlayerChestCartAnimator && PlayerChestCartAnimator->GetBool("isMoving") != IsRollingBackground)
    PlayerChestCartAnimator->SetBool("isMoving", IsRollingBackground);
}

void GameManagerController::UpdateFoodCounter() {
  // Text and animation are touched only when the amount changed, so an unchanged counter costs one
  // comparison per frame.
  if (_currentFood == _lastFood) return;
  _lastFood = _currentFood;
  if (!currentFoodText) return;
  currentFoodText->text = BrindlewoodGames::StringUtilities::longToVisualStringAbbreviated(_currentFood);
  _punchSequence.Kill();
  engine::Transform* punched = currentFoodText->transform()->parent();
  if (punched == nullptr) return;
  _punchSequence = engine::Tweens::MakeSequence();
  // The steps name absolute scales and end at 1, so a punch that begins where a killed one stopped
  // still brings the counter back to its normal size.
  _punchSequence.Append(engine::Tweens::Scale(punched, 1.1f, 0.2f))
      .Append(engine::Tweens::Scale(punched, 0.95f, 0.2f))
      .Append(engine::Tweens::Scale(punched, 1.0f, 0.2f));
}

void GameManagerController::OnDestroy() {
  // Each pointer is cleared only if it is still this object's; a newer manager may have published
  // itself before the old one is destroyed.
  if (instance == this) instance = nullptr;
  if (GameData::Current() == &_gameData) GameData::SetCurrent(nullptr);
  if (GameFlow::Current() == this) GameFlow::SetCurrent(nullptr);
}

void GameManagerController::OnApplicationPause(bool pauseStatus) {
  // Acts on going into the pause, not on coming back, and only where
  // ApplicationPauseOpensPauseScreen agrees.
  if (!pauseStatus || !ApplicationPauseOpensPauseScreen() || !InGameMenuHolder) return;
  if (auto* menu = InGameMenuHolder->GetComponent<InGameMenuController>()) menu->PauseButtonClicked();
}

engine::Transform* GameManagerController::CoinsTarget() const {
  if (!coinsInGameBarControllerInst || !coinsInGameBarControllerInst->targetUIElement) return nullptr;
  return coinsInGameBarControllerInst->targetUIElement.Get();
}

// The in-game menu's controller is the display. The result is null without a holder or without
// that component, so callers must test it.
WaveDisplay* GameManagerController::InGameWaveDisplay() const {
  return InGameMenuHolder ? InGameMenuHolder->GetComponent<InGameMenuController>() : nullptr;
}

// --- The run ---

void GameManagerController::FadeHolder(engine::GameObject* holder, float from, float to) {
  if (holder == nullptr) return;
  // Activated before the fade begins, so that the holder is there to be seen while its alpha
  // rises.
  if (to > 0) holder->SetActive(true);
  auto* group = holder->GetComponent<engine::CanvasGroup>();
  // Without a CanvasGroup there is nothing to fade, so the holder is switched at once.
  if (group == nullptr) {
    if (to <= 0) holder->SetActive(false);
    return;
  }
  engine::Tweens::Kill(group);  // a fade still running would fight this one
  group->alpha = from;
  engine::Tween fade = engine::Tweens::Fade(group, to, kScreenFadeSeconds);
  if (to <= 0) {
    // The fade ends later, when the holder may already be destroyed; the callback therefore keeps
    // a Ref it can test instead of the raw pointer.
    engine::Ref<engine::GameObject> faded = holder;
    fade.OnComplete([faded] {
      if (faded) faded->SetActive(false);
    });
  }
}

void GameManagerController::PlayGameClicked() {
  // While `_inGameWaveActive` is set the run has passed its first wave, and its statistics must
  // survive another press.
  if (!_inGameWaveActive) {
    ItemList::LoadData();
    RunStatistics::Current().Reset();  // a new run: the summary and the report count from here
  }
  FadeHolder(InGameMenuHolder.Get(), 0, 1);
  FadeHolder(MainMenuHolder.Get(), 1, 0);
  // Each press of Play sets the food anew. A negative amount starts at 0, and a missing one reads
  // as 0.
  _currentFood = std::clamp(generalData["Gameplay"]["StartFood"].AsInt(), 0, DataLimits::kMaxAmount);
  StopCoroutine(_openGrid);  // a second press starts the wait afresh rather than rolling twice
  _openGrid = StartCoroutine(WaitThenOpenGrid());
}

// The gate lasts to the end of the routine, so the free roll is made while it is still held. That
// roll gets through because both guards in OnRollClicked concern charged rolls only.
engine::Routine GameManagerController::WaitThenOpenGrid() {
  const FreeRollGate gate(_freeRollPending);
  co_await engine::WaitForSecondsRealtime(kPlayWaitSeconds);
  // Asks for an attacker in the run's opening roll; OnRollClicked clears it afterwards, so later
  // rolls are left to chance.
  _addAttackItem = true;
  ShowInventory();
  ShowWavePreview(true);
}

void GameManagerController::StartBattleClicked() {
  // The grid is open only while preparing; a press at any other time would start a second battle.
  if (!Inventory || !Inventory->IsEnabled) return;
  if (VantorController::instance) VantorController::instance->SendStartMissionEvent();
  if (warriorsTowerControllerInst && warriorsTowerControllerInst->towerDestroyAnimator)
    warriorsTowerControllerInst->towerDestroyAnimator->SetBool("Die", false);
  if (auto* animator = Inventory->gameObject()->GetComponent<engine::Animator>())
    animator->SetBool("isShow", false);
  // This also ends the waiting loop in ShowAfterWaveInventory, which lets the routine that awaits
  // it go on.
  Inventory->IsEnabled = false;
  Inventory->SelectItem(nullptr);
  Inventory->RefreshInventory();
  ShowWavePreview(false);
  StartGame();
}

// Runs at the start of every battle. The first block is for a run's first battle only: later ones
// find `_runInProgress` set and skip it, keeping the gameplay coins, the tower and the running
// spawner.
void GameManagerController::StartGame() {
  if (!_inGameWaveActive && !_runInProgress && !_endGamePending) {
    ResetWaveText();
    isGamePaused = false;
    _currentGameplayCoins = 0;
    if (enemySpawnerControllerInst) enemySpawnerControllerInst->StartSpawning();
    if (warriorsTowerControllerInst) warriorsTowerControllerInst->ResetTower();
    hasBattleStarted = true;
    _runInProgress = true;
  }
  if (!Inventory) return;
  // Leftovers beside the grid go first, before the grid is recorded and its items start to spawn.
  Inventory->ClearOutSideItems();
  RunStatistics::Current().RecordBattleStart(GridItemIds());
  for (const engine::Ref<engine::GameObject>& object : Inventory->items) {
    if (!object) continue;
    auto* item = object->GetComponent<InventoryItem>();
    if (item == nullptr) continue;
    auto* slot = object->GetComponent<WarriorDeckSlotController>();
    if (slot == nullptr) slot = object->AddComponent<WarriorDeckSlotController>();
    slot->ClearCard();  // a slot kept from an earlier run must not go on with its old cooldown
    slot->spawnCooldownFillBar = item->FillImage;
    slot->WarriorTier = item->Tier();
    slot->WarriorType = item->WarriorType();
    // Comes last, because the spawn needs the bar, tier and type set just above.
    slot->DoSpawn();
  }
}

// Empty references, objects without an InventoryItem and items without catalogue data are left
// out, so the list can be shorter than the grid's.
std::vector<std::string> GameManagerController::GridItemIds() const {
  std::vector<std::string> ids;
  if (!Inventory) return ids;
  for (const engine::Ref<engine::GameObject>& object : Inventory->items) {
    const auto* item = object ? object->GetComponent<InventoryItem>() : nullptr;
    if (item != nullptr && item->M_item() != nullptr) ids.push_back(item->M_item()->id_s);
  }
  return ids;
}

// The pause between two waves, as a routine that finishes when the player starts the next battle.
// It clears the field, opens the grid, makes the free roll after a delay and then waits for the
// grid to close.
engine::Routine GameManagerController::ShowAfterWaveInventory() {
  // From here on, Play keeps the statistics and StartGame does not set the run up again.
  _inGameWaveActive = true;
  RunStatistics::Current().RecordWaveCleared();  // the spawner comes here once a wave's enemies are gone
  ClearAllWarriors();
  for (engine::GameObject* enemy : scene().FindGameObjectsWithTag("Enemy")) scene().Destroy(enemy);
  RemoveDeckSlots();
  if (Inventory) {
    if (auto* animator = Inventory->gameObject()->GetComponent<engine::Animator>())
      animator->SetBool("isShow", true);
    Inventory->IsEnabled = true;
    Inventory->SelectItem(nullptr);
  }
  ShowWavePreview(true);
  {
    // The block ends the gate right after the free roll. Held through the waiting loop below, it
    // would keep the roll button off for the whole preparation.
    const FreeRollGate gate(_freeRollPending);
    co_await engine::WaitForSeconds(kAfterWaveRollSeconds);
    // Set immediately before the call, since each roll that runs switches charging back on.
    _chargeRoll = false;
    OnRollClicked();
  }
  while (Inventory && Inventory->IsEnabled) co_await engine::NextFrame();
}

void GameManagerController::ClearAllWarriors() {
  // Goes by tag because `_allWarriors` can miss some: those made by the tier-changing tool are not
  // in it.
  for (engine::GameObject* warrior : scene().FindGameObjectsWithTag("Warrior")) scene().Destroy(warrior);
  _allWarriors.clear();
}

// Silences the slots but leaves the components in place, unlike RemoveDeckSlots. StartGame finds
// and reuses them in the next run.
void GameManagerController::StopDeckSlots() {
  if (!Inventory) return;
  for (const engine::Ref<engine::GameObject>& object : Inventory->items) {
    if (!object) continue;
    if (auto* slot = object->GetComponent<WarriorDeckSlotController>()) slot->ClearCard();
  }
}

// Takes the slots off the items and empties their cooldown bars; the items themselves stay in the
// grid.
void GameManagerController::RemoveDeckSlots() {
  if (!Inventory) return;
  for (const engine::Ref<engine::GameObject>& object : Inventory->items) {
    if (!object) continue;
    if (auto* slot = object->GetComponent<WarriorDeckSlotController>()) {
      slot->ClearCard();  // no spawn may come from it in what is left of this frame
      scene().Destroy(slot);
    }
    if (auto* item = object->GetComponent<InventoryItem>(); item && item->FillImage)
      item->FillImage->fillAmount = 0;
  }
}

void GameManagerController::StopSpawner() {
  if (enemySpawnerControllerInst) enemySpawnerControllerInst->StopSpawning();
}

void GameManagerController::ResetWaveText() {
  if (!InGameMenuHolder) return;
  if (auto* menu = InGameMenuHolder->GetComponent<InGameMenuController>()) menu->ResetWaveText();
}

void GameManagerController::ShowWavePreview(bool shown) {
  WavePreview* preview =
      InGameMenuHolder ? InGameMenuHolder->GetComponentInChildren<WavePreview>(true) : nullptr;
  if (preview == nullptr) return;
  if (!shown) {
    preview->Hide();
    return;
  }
  // Before a run's first battle the spawner still holds the last run's count: a new run starts at wave 1.
  const bool midRun = _runInProgress && enemySpawnerControllerInst;
  preview->ShowNextWave(midRun ? enemySpawnerControllerInst->worldNumber : 1,
                        midRun ? enemySpawnerControllerInst->waveNumber : 1);
}

void GameManagerController::ShowGameOver() {
  if (gameOverPopUpControllerInst) gameOverPopUpControllerInst->ShowGameOverPopUp();
}

void GameManagerController::WinGame() {
  // Whichever of WinGame, TowerDestroyed and Surrender comes first settles the run, and a later
  // call to one of them finds the flag cleared and returns.
  if (!_runInProgress) return;
  _runInProgress = false;
  // Sent before the level goes up, so that a handler reading the level sees the one just played.
  if (VantorController::instance) VantorController::instance->SendMissionCompletedEvent();
  engine::SoundPlayer::PlayEffect(GameSounds::kWin);
  ++_currentDifficultyLevel;
  // Past the last level the count starts over: with a maximum of 10, winning level 10 gives 11 and
  // then 1.
  if (_currentDifficultyLevel > generalData["Gameplay"]["MaxDifficultyLevel"].AsInt())
    _currentDifficultyLevel = 1;
  ++_towerLevel;
  StoreLevels();
  StopSpawner();
  if (enemySpawnerControllerInst) enemySpawnerControllerInst->ClearAllEnemies();
  StopDeckSlots();  // the grid keeps its items for the next run, but they spawn no more in this one
  ShowGameOver();
  _inGameWaveActive = false;
}

// Stops the fight at once but leaves the grid and the game-over screen to EndGame, two seconds
// later.
void GameManagerController::TowerDestroyed() {
  if (!_runInProgress) return;
  _runInProgress = false;
  ClearAllWarriors();
  StopSpawner();
  // A lost run is a failed mission, as a surrender is; the mission number stays.
  if (VantorController::instance) VantorController::instance->SendMissionFailedEvent();
  engine::SoundPlayer::PlayEffect(GameSounds::kLoss);
  // Covers the delay, when `_runInProgress` is already false: it keeps StartGame from beginning a
  // run and lets EndGame through.
  _endGamePending = true;
  Invoke("EndGame", kEndGameDelaySeconds);
}

void GameManagerController::EndGame() {
  // After a win, or when called twice, neither flag is set and nothing happens, so the game-over
  // screen is not opened again.
  if (!_runInProgress && !_endGamePending) return;
  _runInProgress = false;
  _endGamePending = false;
  // Drops the delayed call in case this one came first. The method is named by a string here and
  // in TowerDestroyed, so a rename must change both.
  CancelInvoke("EndGame");
  ClearAllWarriors();
  RemoveDeckSlots();
  // A lost run empties the grid, whereas WinGame leaves its items for the next one.
  if (Inventory) Inventory->ClearInventory();
  ShowWavePreview(false);  // a surrender between waves: no next wave to look at
  ShowGameOver();
  StopSpawner();
  _inGameWaveActive = false;
}

void GameManagerController::Surrender() {
  // During the delay after the tower's fall the run is already over, so the failed mission is not
  // reported a second time.
  if (!_runInProgress) return;
  if (VantorController::instance) VantorController::instance->SendMissionFailedEvent();
  engine::SoundPlayer::PlayEffect(GameSounds::kLoss);
  EndGame();
}

void GameManagerController::ReturnToMainMenu() {
  // Otherwise an EndGame still on its delay could open the game-over screen over the main menu.
  CancelInvoke("EndGame");
  _endGamePending = false;
  _runInProgress = false;
  _inGameWaveActive = false;  // the next Play starts a new run even when no EndGame came
  ResetWaveText();
  hasBattleStarted = false;
  if (enemySpawnerControllerInst) enemySpawnerControllerInst->ClearAllEnemies();
  ClearAllWarriors();
  isGamePaused = false;
  FadeHolder(MainMenuHolder.Get(), 0, 1);
  FadeHolder(InGameMenuHolder.Get(), 1, 0);
}

// Sets the members before StartUp reads the store. StartUp takes them as defaults, so the reset
// holds even without a store.
void GameManagerController::ResetGameClicked() {
  _currentCoins = 0;
  _currentDifficultyLevel = 1;
  _towerLevel = 1;
  if (engine::SettingsStore* store = engine::SettingsStore::Current()) {
    // Deletes every key, the warriors' bought levels among them; only the values StoreLevels
    // writes next come back.
    store->DeleteAll();
    StoreLevels();
    store->Save();
  }
  StartUp();
}

// A count of 0 or less, or a missing template, spawns nothing. The warriors made here join
// `_allWarriors`, the list that decides whether the background rolls.
void GameManagerController::SpawnWarrior(const std::string& warriorID, int warriorsCount) {
  if (warriorsCount <= 0) return;
  const auto original = LoadTemplateOrWarn("Prefabs/Warriors/" + warriorID, "warrior");
  if (!original) return;
  const engine::Vec3 origin = spawnPointWarrior ? spawnPointWarrior->position() : engine::Vec3{};
  for (int i = 0; i < warriorsCount; ++i) {
    const engine::Vec3 at = origin + engine::Vec3{0, engine::Random::Range(-kSpawnSpreadY, kSpawnSpreadY), 0};
    engine::GameObject* warrior = engine::Instantiate(*original, at, engine::Vec3{});
    if (warrior == nullptr) continue;
    if (auto* controller = warrior->GetComponent<WarriorController>()) _allWarriors.emplace_back(controller);
  }
}

// --- Currencies ---

void GameManagerController::CollectFood(int foodAmount, engine::Vec3 effectPosition) {
  // Added in 64 bits and then clamped, because an int sum past INT_MAX would be undefined. A
  // negative amount lowers the food and is not counted as earned.
  _currentFood = static_cast<int>(std::clamp<int64_t>(int64_t{_currentFood} + foodAmount, INT_MIN, INT_MAX));
  if (foodAmount > 0) RunStatistics::Current().RecordFoodEarned(foodAmount);
  const engine::Vec3& at = effectPosition;
  // Compares the squared length, so any position within 0.00001 of the origin counts as none.
  if (at.x * at.x + at.y * at.y + at.z * at.z < 1e-10f) return;  // a sale: no drop to show
  engine::SoundPlayer::PlayEffect(GameSounds::kFoodPickup);
  if (const auto drop = LoadTemplateOrWarn("Prefabs/Effects/FoodDropped", "food drop"))
    engine::Instantiate(*drop, effectPosition, engine::Vec3{});
}

// Adds to the run's own coins, which StartGame sets back to 0; the stored balance changes through
// CollectCoins instead.
void GameManagerController::CollectGameplayCoins(int64_t coinsAmount, engine::Vec3 effectPosition) {
  _currentGameplayCoins = SaturatingSum(_currentGameplayCoins, coinsAmount);
  if (coinsAmount > 0) RunStatistics::Current().RecordCoinsEarned(coinsAmount);
  engine::SoundPlayer::PlayEffect(GameSounds::kCoinPickup);
  if (const auto drop = LoadTemplateOrWarn("Prefabs/Effects/CoinDropped", "coin drop"))
    engine::Instantiate(*drop, effectPosition, engine::Vec3{});
}

// A write is committed when it is made, and the balance's halves go in one transaction, so a crash right
// after cannot lose or tear it.
void GameManagerController::StoreCoins() const {
  if (engine::SettingsStore* store = engine::SettingsStore::Current())
    engine::SetInt64(*store, kCoinsKey, _currentCoins);
}

void GameManagerController::StoreLevels() const {
  engine::SettingsStore* store = engine::SettingsStore::Current();
  if (store == nullptr) return;
  // Puts the two levels and the coins in one batch, so that they are stored together.
  auto batch = store->Batch();
  store->SetInt(kDifficultyKey, _currentDifficultyLevel);
  store->SetInt(kTowerLevelKey, _towerLevel);
  engine::SetInt64(*store, kCoinsKey, _currentCoins);
  batch.Commit();
  store->Save();
}

// Saturating: the stored balance is whatever the file holds, and a run's coins grow with the difficulty
// cubed.
void GameManagerController::CollectCoins(int64_t coinsAmount) {
  _currentCoins = SaturatingSum(_currentCoins, coinsAmount);
  StoreCoins();
}

void GameManagerController::TakeCoins(int64_t coinsAmount) {
  // The lowest 64-bit value has no positive counterpart and negating it would overflow, so the
  // amount is first raised to one above it. A negative amount adds coins.
  _currentCoins = SaturatingSum(_currentCoins, -std::max(coinsAmount, -std::numeric_limits<int64_t>::max()));
  StoreCoins();
}

// Answers whether the purchase went through. With a balance of 500 and a price of 120, the level
// is stored together with the new balance of 380; without a store the coins are taken in memory
// only.
bool GameManagerController::BuyWarriorLevel(std::string_view warriorId, int level, int64_t price) {
  // With these two checks passed, the subtraction can neither overflow nor leave a negative
  // balance.
  if (price < 0 || _currentCoins < price) return false;
  _currentCoins -= price;
  if (engine::SettingsStore* store = engine::SettingsStore::Current())
    WarriorLevelStore::StorePurchase(*store, warriorId, level, _currentCoins);
  return true;
}

// --- The roll ---

int GameManagerController::RollFoodPrice() const {
  return _gameData.RollFoodPrice();
}

void GameManagerController::OnRollClicked() {
  // The roll control is disabled below the price; a call that comes anyway must not run the food negative.
  if (_chargeRoll && _currentFood < RollFoodPrice()) return;
  // The phase's free roll is on its way and would wipe what a paid one brought.
  if (_chargeRoll && _freeRollPending) return;
  engine::Log::Info("OnRollClicked _addAttackItem {0} _chargeRoll {1}", TrueFalse(_addAttackItem),
                    TrueFalse(_chargeRoll));
  bool completed = false;
  try {
    // Stays false if the call throws, so the error is logged and the flags below are still reset.
    completed = AddRolledItems();
  } catch (const std::exception& error) {
    engine::Log::Error("The roll was cut short: {}", error.what());
  }
  if (completed) engine::SoundPlayer::PlayEffect(GameSounds::kRoll);
  // A roll that stopped part way costs nothing, even if some of its items were already added.
  if (completed && _chargeRoll) _currentFood -= RollFoodPrice();
  // Charging is the normal state: a caller wanting a free roll must clear the flag before each
  // call.
  _chargeRoll = true;
  _addAttackItem = false;
}

// Replaces the items beside the grid by 1 to 5 new ones. A missing catalogue item ends the roll
// with false, and the items added before it stay.
bool GameManagerController::AddRolledItems() {
  if (!Inventory) {
    engine::Log::Warning("The roll has no grid to put its items beside.");
    return false;
  }
  Inventory->ClearOutSideItems();
  const int count = GetRandomItemCount();
  // Sized by the number of entries in kCountWeights, which is enough only while no count in that
  // table exceeds the number of its entries.
  std::array<WarriorType, kCountWeights.size()> drawn{};
  for (int i = 0; i < count; ++i) {
    const WarriorTier tier = GetRandomTier();  // always before the type
    // Steps in at the last item, and only if none before it attacks: after a potion and a shield,
    // the third of three is drawn from the attackers. A single item is always one. The search
    // stops at i because the rest of the array still holds default values.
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

// The free roll that opens a grid: it clears the charge flag, which also takes OnRollClicked past
// its price and gate checks.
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
  // An identifier without a known type throws instead of passing for some default type, so callers
  // must be ready for the exception.
  if (!type) throw std::invalid_argument("'" + std::string(id) + "' names no WarriorType");
  return *type;
}

// Makes these methods callable by name. The strings are separate from the method names, so a
// rename in the code leaves them as they are.
void GameManagerController::Methods(engine::MethodVisitor& visitor) {
  visitor.Method("OnRollClicked", &GameManagerController::OnRollClicked);
  visitor.Method("ShowInventory", &GameManagerController::ShowInventory);
  visitor.Method("PlayGameClicked", &GameManagerController::PlayGameClicked);
  visitor.Method("StartBattleClicked", &GameManagerController::StartBattleClicked);
  visitor.Method("ResetGameClicked", &GameManagerController::ResetGameClicked);
  visitor.Method("PauseGame", &GameManagerController::PauseGame);
  visitor.Method("ResumeGame", &GameManagerController::ResumeGame);
  visitor.Method("EndGame", &GameManagerController::EndGame);
  visitor.Method("ReturnToMainMenu", &GameManagerController::ReturnToMainMenu);
}
