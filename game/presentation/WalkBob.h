#pragma once
// A walking unit's hop: while the navigation agent moves faster than `minSpeed`, the `bob` transform rises
// and falls by up to `height` world units, `stepsPerSecond` times a second; at rest it settles back. Only
// its own offset is added and taken back, so an animator or code moving the same transform keeps its work.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

class WalkBob : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WalkBob";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  // The hop's height at a phase of the step, 0 to 1: |sin| arches, one per step, never below the ground.
  static float HopAt(float phase, float height);
  float AppliedOffset() const { return _applied; }

  engine::Ref<engine::Transform> bob;  // what hops; the unit's art sits below it
  float height = 0.08f;                // world units at the top of a hop
  float stepsPerSecond = 3.0f;
  float minSpeed = 0.1f;  // world units per second below which the unit counts as standing

 private:
  void Apply(float offset);
  void Apply(engine::Transform& target, float offset);

  engine::Ref<engine::NavMeshAgent> _agent;
  float _phase = 0;    // 0 to 1 through the current step
  float _applied = 0;  // the offset currently added to bob's local y
};
