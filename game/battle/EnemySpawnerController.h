#pragma once
// Feeds a run with enemies: brings in the world's boss and waits at its stop point, then plays the world's
// waves from the enemy spawn document as timed spawn groups, hands over to the run's pause between waves when
// a wave's enemies are gone, and releases the boss after the last wave.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/JsonNode.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class WaveDisplay;
class EnemyController;

class EnemySpawnerController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "EnemySpawnerController";
  static constexpr const char* kEnemyPrefabFolder = "Prefabs/Enemies/";
  static constexpr float kPollSeconds = 0.1f;     // how often the data, pause and wave clear are re-tested
  static constexpr float kStopPointReach = 0.1f;  // planar distance at which the boss has arrived
  static constexpr float kSpawnSpreadY = 0.2f;    // enemies appear this far above or below the spawn point

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;  // tells the in-game screen the number of waves

  // World 1, wave 1, counters 0, and a fresh spawning routine (any running one is stopped first).
  void StartSpawning();
  // Stops every routine on the spawner: the spawning routine and the pause between waves it waits for.
  void StopSpawning();
  // Removes every "Enemy", then every "Enemy_Boss", without rewards or effects.
  void ClearAllEnemies();
  // The number of waves of the current world, read afresh.
  int AllWaves() const;

  engine::Ref<engine::Transform> spawnPoint;
  engine::Ref<engine::Transform> bossSpawnPoint;
  engine::Ref<engine::Transform> bossStopPoint;
  int worldNumber = 1;
  int waveNumber = 1;
  int enemiesSpawned = 0;
  int enemiesSpawnedCurrentWave = 0;

 private:
  engine::Routine SpawnEnemy();
  // Creates the boss at its spawn point and sends it to its stop point; null without a template.
  engine::GameObject* CreateBoss(const std::string& bossType);
  bool BossAtStopPoint(const engine::GameObject& boss) const;
  // Creates one group's enemies and adds them to `_enemies`; a missing template is logged and skipped.
  void SpawnGroup(const engine::JsonNode& group);
  void RestartWaveBar(float fullDuration);
  bool AnyWaveEnemyLeft() const;
  // The in-game screen's wave display, found through the run on first use and kept; null while none.
  WaveDisplay* InGameMenuController();

  // "Worlds" -> "World_" + worldNumber of the spawn document; a missing node while there is no data.
  engine::JsonNode World() const;
  static bool IsPaused();
  static bool IsSpawnDataLoaded();

  engine::Ref<WaveDisplay> _inGameMenuController;
  engine::Ref<engine::GameObject> _boss;  // bossTmp: the boss this schedule brought in, until it is gone
  engine::Tween _fillTween;
  std::vector<engine::Ref<EnemyController>> _enemies;  // the current wave's, reused from wave to wave
  std::vector<engine::GameObject*> _found;             // ClearAllEnemies' search buffer
};
