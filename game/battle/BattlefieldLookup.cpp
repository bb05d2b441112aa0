#include "game/battle/BattlefieldLookup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/battle/UnitCombat.h"

void BattlefieldLookup::NoteWarriorSize(engine::Vec3 size) {
  _largestWarriorQuarter = std::max(_largestWarriorQuarter, UnitCombat::QuarterExtent(size));
}

void BattlefieldLookup::NoteEnemySize(engine::Vec3 size) {
  _largestEnemyQuarter = std::max(_largestEnemyQuarter, UnitCombat::QuarterExtent(size));
}

engine::GameObject* BattlefieldLookup::MarchMarker(engine::Scene& scene) {
  if (engine::GameObject* marker = _marker.Get(); marker != nullptr && marker->activeInHierarchy())
    return marker;
  // Without a marker every unit would scan the scene by name every frame; one look a frame is enough.
  if (_markerMissFrame == engine::Time::frameCount()) return nullptr;
  engine::GameObject* marker = scene.Find("FakeEnemy");
  _marker = marker;
  if (marker == nullptr) _markerMissFrame = engine::Time::frameCount();
  return marker;
}

void BattlefieldLookup::WarnMissingOnce(std::string_view what, std::string_view path) {
  if (_reportedMissing.contains(path)) return;
  _reportedMissing.emplace(path);
  engine::Log::Warning("{} not found: {}", what, path);
}
