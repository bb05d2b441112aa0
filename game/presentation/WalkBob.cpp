#include "game/presentation/WalkBob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

void WalkBob::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("bob", bob);
  visitor.Field("height", height);
  visitor.Field("stepsPerSecond", stepsPerSecond);
  visitor.Field("minSpeed", minSpeed);
}

void WalkBob::Awake() {
  _agent = gameObject()->GetComponent<engine::NavMeshAgent>();
}

float WalkBob::HopAt(float phase, float hopHeight) {
  return hopHeight * std::fabs(std::sin(phase * engine::Mathf::PI));
}

void WalkBob::LateUpdate() {
  if (!bob) return;
  const float dt = engine::Time::deltaTime();
  const engine::Vec3 velocity = _agent ? _agent->velocity() : engine::Vec3{};
  const bool walking = velocity.xy().Magnitude() > minSpeed;
  if (walking) {
    _phase = std::fmod(_phase + stepsPerSecond * dt, 1.0f);
    Apply(HopAt(_phase, height));
    return;
  }
  // Standing: finish the hop quickly instead of dropping from mid-air.
  _phase = 0;
  Apply(std::max(0.0f, _applied - height * 8 * dt));
}

void WalkBob::OnDisable() {
  Apply(0);
}

void WalkBob::Apply(float offset) {
  if (!bob || offset == _applied) return;
  engine::Vec3 position = bob->localPosition();
  position.y += offset - _applied;
  bob->SetLocalPosition(position);
  _applied = offset;
}
