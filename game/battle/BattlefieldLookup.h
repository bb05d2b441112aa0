#pragma once
// Per-scene facts the units' searches share, so that no unit pays for them on its own every frame:
//   - the largest quarter body extent seen on each side, which bounds how far an engagement distance can
//     stray from the plain distance between pivots (the spatial index's maxOffset);
//   - the march marker "FakeEnemy", found by name at most once a frame while it is missing;
//   - the templates found missing, so a missing effect or shot warns once and costs no file look-up per hit.
//   BattlefieldLookup& lookup = BattlefieldLookup::Of(scene());
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/Template.h"

class BattlefieldLookup : public engine::SceneSystem {
 public:
  static BattlefieldLookup& Of(engine::Scene& scene) { return scene.GetSystem<BattlefieldLookup>(); }

  engine::FramePhase Phase() const override { return engine::FramePhase::Advance; }
  void Run(engine::Scene& /*scene*/) override {}

  // Bodies only grow the bound: a bound a little too large costs a few extra visits, one too small a
  // wrong answer.
  void NoteWarriorSize(engine::Vec3 size);
  void NoteEnemySize(engine::Vec3 size);
  float LargestWarriorQuarter() const { return _largestWarriorQuarter; }
  float LargestEnemyQuarter() const { return _largestEnemyQuarter; }

  // The active object named "FakeEnemy", or null.
  engine::GameObject* MarchMarker(engine::Scene& scene);

  // The loader's template at `path`, or null: the first miss logs "<what> template missing, skipped: <path>",
  // later ones are answered from memory (assets do not appear during a battle).
  std::shared_ptr<const engine::Template> LoadTemplate(std::string_view what, const std::string& path);

 private:
  float _largestWarriorQuarter = 0;
  float _largestEnemyQuarter = 0;
  engine::Ref<engine::GameObject> _marker;
  int _markerMissFrame = -1;  // the frame in which the marker was last looked for and not found
  std::set<std::string, std::less<>> _missingTemplates;
};
