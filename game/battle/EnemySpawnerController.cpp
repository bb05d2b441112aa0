/*
 * Plays a run's enemy schedule as one coroutine, SpawnEnemy, which StartSpawning launches after
 * resetting the counters. The routine waits for its data, sees the boss to its stop point and then
 * loops over the waves, reading each from the spawn document through World() and turning its
 * groups into objects in SpawnGroup. A wave is over when the checked handles in _enemies have all
 * gone empty. worldNumber and waveNumber are the routine's live position, so changing them during
 * a run changes what it reads next.
 */
#include "game/battle/EnemySpawnerController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/battle/EnemyController.h"
#include "game/data/DataLimits.h"
#include "game/data/GameData.h"
#include "game/data/GameFlow.h"
#include "game/data/GameSounds.h"
#include "game/data/WaveDisplay.h"
#include "game/data/WaveSchedule.h"

void EnemySpawnerController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("spawnPoint", spawnPoint);
  visitor.Field("bossSpawnPoint", bossSpawnPoint);
  visitor.Field("bossStopPoint", bossStopPoint);
  visitor.Field("worldNumber", worldNumber);
  visitor.Field("waveNumber", waveNumber);
  visitor.Field("enemiesSpawned", enemiesSpawned);
  visitor.Field("enemiesSpawnedCurrentWave", enemiesSpawnedCurrentWave);
}

void EnemySpawnerController::Start() {
  // Without a display nothing is lost: SpawnEnemy passes the wave count on again at every wave.
  if (WaveDisplay* display = InGameMenuController()) {
    display->SetAllWaves(AllWaves());
    display->ResetWaveText();
  }
}

void EnemySpawnerController::StartSpawning() {
  // A second press while a run is under way must not start a second schedule (a second boss, doubled waves).
  StopSpawning();
  // The boss of a stopped schedule would wait at its stop point forever: the fresh schedule brings its own.
  if (_boss) scene().Destroy(_boss.Get());
  // These must be set before the routine starts: SpawnEnemy picks the boss and waves by
  // worldNumber and loops on waveNumber, so a leftover waveNumber above the wave count would skip
  // all the waves.
  worldNumber = 1;
  waveNumber = 1;
  enemiesSpawned = 0;
  enemiesSpawnedCurrentWave = 0;
  StartCoroutine(SpawnEnemy());
}

// Halts the schedule only; enemies and a boss already created stay in the scene.
void EnemySpawnerController::StopSpawning() {
  StopAllCoroutines();
}

// Searches by tag rather than through _enemies, so it also reaches the boss and tagged objects
// that this spawner does not track.
void EnemySpawnerController::ClearAllEnemies() {
  for (const char* tag : {"Enemy", "Enemy_Boss"}) {
    scene().FindGameObjectsWithTag(tag, _found);
    for (engine::GameObject* enemy : _found) scene().Destroy(enemy);
  }
  // The buffer holds plain pointers, so it is emptied once the objects have been handed over for
  // destruction.
  _found.clear();
}

int EnemySpawnerController::AllWaves() const {
  return WaveSchedule::WaveCount(World());
}

engine::JsonNode EnemySpawnerController::World() const {
  const GameData* data = GameData::Current();
  if (data == nullptr) return {};
  return WaveSchedule::World(data->enemySpawnData, worldNumber);
}

// With no current GameFlow the game counts as running, so the schedule is not held up.
bool EnemySpawnerController::IsPaused() {
  const GameFlow* flow = GameFlow::Current();
  return flow != nullptr && flow->IsPaused();
}

// Both the GameData object and its spawn node must exist; SpawnEnemy polls this before it reads
// the boss type.
bool EnemySpawnerController::IsSpawnDataLoaded() {
  const GameData* data = GameData::Current();
  return data != nullptr && !data->enemySpawnData.IsNull();
}

// A pause holds the routine at three points: before the boss is created, after a wave's start
// delay and before the boss is released. Each wait polls in steps of kPollSeconds.
engine::Routine EnemySpawnerController::SpawnEnemy() {
  using engine::WaitForSeconds;
  while (!IsSpawnDataLoaded()) co_await WaitForSeconds(kPollSeconds);
  while (IsPaused()) co_await WaitForSeconds(kPollSeconds);

  // The boss comes first and the waves wait until it holds at its stop point.
  const std::string bossType = WaveSchedule::BossType(World());
  // Held through a checked handle because the boss can be destroyed while the routine is
  // suspended; every use after a co_await tests it again.
  _boss = CreateBoss(bossType);
  if (_boss) {
    while (_boss && !BossAtStopPoint(*_boss)) co_await engine::WaitForEndOfFrame();
    // The wait above also ends when the boss is destroyed on its way, so arrival is not certain
    // here.
    if (_boss) {
      if (auto* boss = _boss->GetComponent<EnemyController>()) boss->BossStopPointReached();
    }
  } else {
    // The run goes on without a boss: the waves play as usual and the release at the end is
    // skipped.
    engine::Log::Info("No boss prefab found with name : {}", bossType);
  }

  // Waves count from 1 and the total is read again on each pass. With 3 waves the body runs for 1,
  // 2 and 3 and the loop ends at 4.
  while (waveNumber < AllWaves() + 1) {
    if (WaveDisplay* display = InGameMenuController()) {
      // Told again here: the spawner may have become active before the game manager loaded the document.
      display->SetAllWaves(AllWaves());
      display->UpdateWaveText(waveNumber);
    }
    engine::Log::Info("Spawn Wave {}", waveNumber);
    engine::SoundPlayer::PlayEffect(GameSounds::kWaveStart);

    const engine::JsonNode wave = WaveSchedule::Wave(World(), waveNumber);
    const float startDelay = DataLimits::Seconds(wave["StartDelay"].AsFloat());
    const int enemyTypesCount = WaveSchedule::GroupCount(wave);
    // The delays add up because the groups are played one after another: a StartDelay of 2 with
    // SpawnDelays of 1 and 3 gives a bar of 6 seconds, as long as DataLimits::Seconds leaves those
    // values unchanged.
    float fullDuration = startDelay;
    for (int k = 1; k <= enemyTypesCount; ++k) {
      fullDuration += DataLimits::Seconds(WaveSchedule::Group(wave, k)["SpawnDelay"].AsFloat());
    }
    engine::Log::Info("Full Duration : {}", fullDuration);
    RestartWaveBar(fullDuration);

    co_await WaitForSeconds(startDelay);
    while (IsPaused()) co_await WaitForSeconds(kPollSeconds);

    // Groups keep their schedule from here on, paused or not.
    _enemies.clear();
    // Each SpawnDelay runs from the previous group, not from the start of the wave: delays of 1
    // and 3 bring the groups in 1 and 4 seconds after this loop begins.
    for (int k = 1; k <= enemyTypesCount; ++k) {
      const engine::JsonNode group = WaveSchedule::Group(wave, k);
      co_await WaitForSeconds(DataLimits::Seconds(group["SpawnDelay"].AsFloat()));
      SpawnGroup(group);
    }
    // Both values move on as soon as the last group is out. While the wave is still being fought,
    // the counter reads 0 and waveNumber already names the next wave, which after the last wave is
    // one above the total.
    enemiesSpawnedCurrentWave = 0;
    waveNumber += 1;

    // Only this wave's enemies count: the boss waiting at its stop point does not hold the wave open.
    while (AnyWaveEnemyLeft()) co_await WaitForSeconds(kPollSeconds);

    if (GameFlow* flow = GameFlow::Current()) {
      // This happens after the last wave too, because the loop condition is only tested
      // afterwards. Without a GameFlow the next wave follows at once.
      const engine::RoutineHandle afterWave = StartCoroutine(flow->ShowAfterWaveInventory());
      co_await afterWave;
    }
    // Only empty handles are left here; clear() drops them and keeps the vector's capacity.
    _enemies.clear();
  }

  // The boss has a delay of its own, which starts to count once the wave loop has ended.
  co_await WaitForSeconds(DataLimits::Seconds(World()["Boss_Wave"]["StartDelay"].AsFloat()));
  while (IsPaused()) co_await WaitForSeconds(kPollSeconds);
  if (_boss) {
    if (auto* boss = _boss->GetComponent<EnemyController>()) boss->ActivateBossMovement();
  }
}

engine::GameObject* EnemySpawnerController::CreateBoss(const std::string& bossType) {
  const auto bossTemplate = engine::Resources::LoadTemplate(kEnemyPrefabFolder + bossType);
  if (!bossTemplate) return nullptr;
  // An unset bossSpawnPoint falls back to the spawner's own transform.
  const engine::Transform* from = bossSpawnPoint ? bossSpawnPoint.Get() : transform();
  engine::GameObject* boss = engine::Instantiate(*bossTemplate, from->position(), from->eulerAngles());
  if (boss == nullptr) return nullptr;  // the template could not be built; Instantiate has logged why
  engine::SoundPlayer::PlayEffect(GameSounds::kBossEntry);
  if (auto* controller = boss->GetComponent<EnemyController>()) {
    controller->BossEnter();
  } else {
    engine::Log::Warning("The boss {} has no EnemyController", bossType);
  }
  // With no stop point the boss gets no destination, and BossAtStopPoint reports it as arrived, so
  // the waves are not held up.
  if (!bossStopPoint) {
    engine::Log::Warning("bossStopPoint is null! The boss holds where it entered");
  } else if (auto* agent = boss->GetComponent<engine::NavMeshAgent>()) {
    agent->SetDestination(bossStopPoint->position());
  }
  return boss;
}

bool EnemySpawnerController::BossAtStopPoint(const engine::GameObject& boss) const {
  if (!bossStopPoint) return true;
  const engine::Vec3 at = boss.transform()->position();
  const engine::Vec3 stop = bossStopPoint->position();
  // Depth is left out: offsets of 0.03 in x and 0.04 in y give 0.05, which counts as arrived
  // whatever the difference in z.
  return std::hypot(at.x - stop.x, at.y - stop.y) <= kStopPointReach;
}

void EnemySpawnerController::SpawnGroup(const engine::JsonNode& group) {
  const std::string enemyType = group["EnemyType"].AsString();
  engine::Log::Info("Spawn Enemy {}", enemyType);
  const auto enemyTemplate = engine::Resources::LoadTemplate(kEnemyPrefabFolder + enemyType);
  // A skipped group adds nothing to _enemies, so it cannot keep the wave open.
  if (!enemyTemplate) {
    engine::Log::Info("No enemy prefab found with name : {}", enemyType);
    return;
  }
  const int count = WaveSchedule::EnemiesOfGroup(group);
  // The raw number is read again only for the log, to tell that fewer enemies appear than the
  // document asks for.
  if (const int asked = group["EnemiesCount"].AsInt(); asked > count) {
    engine::Log::Warning("EnemiesCount {} of {} is above {}; {} are created", asked, enemyType,
                         DataLimits::kMaxEnemiesPerGroup, DataLimits::kMaxEnemiesPerGroup);
  }
  const engine::Transform* from = spawnPoint ? spawnPoint.Get() : transform();
  for (int n = 0; n < count; ++n) {
    // Read afresh for each enemy so that the random offsets do not add up; each one stays within
    // kSpawnSpreadY of the spawn point.
    engine::Vec3 position = from->position();
    position.y += engine::Random::Range(-kSpawnSpreadY, kSpawnSpreadY);
    engine::GameObject* enemy = engine::Instantiate(*enemyTemplate, position, from->eulerAngles());
    if (enemy == nullptr) return;  // the template cannot be built; every further copy would fail alike
    enemiesSpawned += 1;
    enemiesSpawnedCurrentWave += 1;
    // An enemy without an EnemyController is counted in the totals but not tracked, so the wave
    // does not wait for it.
    if (auto* controller = enemy->GetComponent<EnemyController>()) _enemies.emplace_back(controller);
  }
}

void EnemySpawnerController::RestartWaveBar(float fullDuration) {
  _fillTween.Kill(true);  // the previous wave's bar jumps to full before this one starts from empty
  engine::Image* bar = nullptr;
  if (WaveDisplay* display = InGameMenuController()) bar = display->WaveFillBar();
  if (bar == nullptr) {
    // Swaps in an empty tween so the member does not go on referring to the one just killed.
    _fillTween = {};
    return;
  }
  bar->fillAmount = 0;
  // Linear easing makes the fill the share of time gone by: 3 seconds into a bar of 6 it stands at
  // one half.
  _fillTween = engine::Tweens::FillAmount(bar, 1, fullDuration).SetEase(engine::Ease::Linear);
}

// A handle turns false once its enemy is gone, so no death message is needed. An empty list gives
// false, which means a wave without tracked enemies is cleared at once.
bool EnemySpawnerController::AnyWaveEnemyLeft() const {
  return std::any_of(_enemies.begin(), _enemies.end(),
                     [](const engine::Ref<EnemyController>& enemy) { return static_cast<bool>(enemy); });
}

WaveDisplay* EnemySpawnerController::InGameMenuController() {
  if (_inGameMenuController) return _inGameMenuController.Get();
  const GameFlow* flow = GameFlow::Current();
  WaveDisplay* display = flow != nullptr ? flow->InGameWaveDisplay() : nullptr;
  // Kept through a checked handle when the display is a scene object, so a removed screen reads as gone.
  if (dynamic_cast<engine::Object*>(display) != nullptr) _inGameMenuController = display;
  // A display that is not an engine::Object is returned but not kept, so it is looked up again on
  // each call.
  return display;
}
