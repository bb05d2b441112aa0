#pragma once
// How the enemy spawn document lays out a world's waves, read in one place by the spawner that plays them
// and by the preparation screen's preview of the next one:
//   "Worlds" / "World_<w>" / "Waves" / "Wave_<n>" / "EnemiesToSpawn" / "Spawn_<k>", numbered from 1, and
//   "Worlds" / "World_<w>" / "Boss_Wave" / "BossType".
// A missing key reads as 0 or empty text, as everywhere in the documents.
#include <string>
#include <vector>

#include "engine/data/JsonNode.h"

namespace WaveSchedule {

engine::JsonNode World(const engine::JsonNode& spawnData, int worldNumber);
int WaveCount(const engine::JsonNode& world);
engine::JsonNode Wave(const engine::JsonNode& world, int waveNumber);
int GroupCount(const engine::JsonNode& wave);
engine::JsonNode Group(const engine::JsonNode& wave, int groupNumber);
std::string BossType(const engine::JsonNode& world);

// The enemies one group creates: its "EnemiesCount" within [0, DataLimits::kMaxEnemiesPerGroup].
int EnemiesOfGroup(const engine::JsonNode& group);

struct EnemyCount {
  std::string enemyType;
  int count = 0;
  bool operator==(const EnemyCount&) const = default;
};
// Per enemy kind, in the order the kinds first appear, how many the wave's groups create; kinds with none
// are left out.
std::vector<EnemyCount> EnemiesOfWave(const engine::JsonNode& wave);

}  // namespace WaveSchedule
