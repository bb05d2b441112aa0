/*
 * Walks the spawn document from a world to its waves and their groups, each function taking the
 * node the previous one returned. Counts are the number of keys present while lookups go by
 * number, so the numbering must run from 1 without gaps.
 */
#include "game/data/WaveSchedule.h"

#include <algorithm>

#include "game/data/DataLimits.h"

namespace WaveSchedule {

engine::JsonNode World(const engine::JsonNode& spawnData, int worldNumber) {
  return spawnData["Worlds"]["World_" + std::to_string(worldNumber)];
}

int WaveCount(const engine::JsonNode& world) {
  return world["Waves"].Count();
}

engine::JsonNode Wave(const engine::JsonNode& world, int waveNumber) {
  return world["Waves"]["Wave_" + std::to_string(waveNumber)];
}

int GroupCount(const engine::JsonNode& wave) {
  return wave["EnemiesToSpawn"].Count();
}

engine::JsonNode Group(const engine::JsonNode& wave, int groupNumber) {
  return wave["EnemiesToSpawn"]["Spawn_" + std::to_string(groupNumber)];
}

std::string BossType(const engine::JsonNode& world) {
  return world["Boss_Wave"]["BossType"].AsString();
}

int EnemiesOfGroup(const engine::JsonNode& group) {
  // A negative count becomes 0 and an oversized one is cut to the limit, so callers can loop on
  // the result directly.
  return std::clamp(group["EnemiesCount"].AsInt(), 0, DataLimits::kMaxEnemiesPerGroup);
}

// Merges groups of the same kind: groups of 3 A, 2 B and 4 A give A 7, B 2.
std::vector<EnemyCount> EnemiesOfWave(const engine::JsonNode& wave) {
  std::vector<EnemyCount> kinds;
  const int groups = GroupCount(wave);
  for (int k = 1; k <= groups; ++k) {
    const engine::JsonNode group = Group(wave, k);
    const int count = EnemiesOfGroup(group);
    if (count == 0) continue;
    const std::string type = group["EnemyType"].AsString();
    auto kind =
        std::find_if(kinds.begin(), kinds.end(), [&](const EnemyCount& c) { return c.enemyType == type; });
    if (kind == kinds.end())
      kinds.push_back({type, count});
    else
      kind->count += count;
  }
  return kinds;
}

}  // namespace WaveSchedule
