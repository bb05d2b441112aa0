/*
 * Keeps per-scene answers for reuse: a body-size bound for each side that only grows, a marker
 * reference that is looked up again once it is empty or inactive, and a set of template paths that
 * failed to load.
 */
#include "game/battle/BattlefieldLookup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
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
  // Only a miss stamps the frame: if frame 50 finds nothing, further calls in frame 50 return null
  // at once, and frame 51 searches again.
  if (marker == nullptr) _markerMissFrame = engine::Time::frameCount();
  return marker;
}

std::shared_ptr<const engine::Template> BattlefieldLookup::LoadTemplate(std::string_view what,
                                                                        const std::string& path) {
  if (_missingTemplates.contains(path)) return nullptr;
  std::shared_ptr<const engine::Template> found = engine::Resources::LoadTemplate(path);
  if (!found) {
    // Nothing here takes a path out again, so one failed load settles it for the lifetime of this
    // object.
    _missingTemplates.insert(path);
    engine::Log::Warning("{} template missing, skipped: {}", what, path);
  }
  return found;
}
