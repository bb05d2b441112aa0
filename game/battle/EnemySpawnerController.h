#pragma once
// Feeds a run with enemies: brings in the world's boss and waits at its stop point, then plays the world's
// waves from the enemy spawn document as timed spawn groups, hands over to the run's pause between waves when
// a wave's enemies are gone, and releases the boss after the last wave.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}
class WaveDisplay;
class EnemyController;

class EnemySpawnerController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "EnemySpawnerController";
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
  WaveDisplay* InGameMenuController();

  WaveDisplay* _inGameMenuController = nullptr;
  engine::Tween _fillTween;
};
