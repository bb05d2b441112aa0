#include "game/battle/EnemySpawnerController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"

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

void EnemySpawnerController::Start() {}

void EnemySpawnerController::StartSpawning() {}

void EnemySpawnerController::StopSpawning() {}

void EnemySpawnerController::ClearAllEnemies() {}

int EnemySpawnerController::AllWaves() const {
  return 0;
}

engine::Routine EnemySpawnerController::SpawnEnemy() {
  co_return;
}

WaveDisplay* EnemySpawnerController::InGameMenuController() {
  return _inGameMenuController;
}
