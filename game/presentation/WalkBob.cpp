/*
 * LateUpdate turns the agent's speed into a hop offset, and Apply adds only the difference from
 * the offset already on the transform. This holds as long as each change of the offset goes
 * through Apply, which keeps _applied equal to what was added. Disabling takes the rest of the
 * offset away.
 */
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
  // With a height of 0.08, phase 0.25 gives about 0.057, phase 0.5 gives 0.08, and both ends give
  // 0.
  return hopHeight * std::fabs(std::sin(phase * engine::Mathf::PI));
}

// Every unit hops every frame: each handle is looked up once.
void WalkBob::LateUpdate() {
  engine::Transform* target = bob.Get();
  if (target == nullptr) return;
  const float dt = engine::Time::deltaTime();
  const engine::NavMeshAgent* agent = _agent.Get();
  const engine::Vec3 velocity = agent != nullptr ? agent->velocity() : engine::Vec3{};
  const bool walking = velocity.xy().Magnitude() > minSpeed;
  if (walking) {
    _phase = std::fmod(_phase + stepsPerSecond * dt, 1.0f);
    Apply(*target, HopAt(_phase, height));
    return;
  }
  // Standing: finish the hop quickly instead of dropping from mid-air.
  _phase = 0;
  // The fall covers eight heights a second, so from the top of a hop it takes an eighth of a
  // second, and the clamp stops it at 0.
  Apply(*target, std::max(0.0f, _applied - height * 8 * dt));
}

void WalkBob::OnDisable() {
  Apply(0);
}

void WalkBob::Apply(float offset) {
  if (engine::Transform* target = bob.Get()) Apply(*target, offset);
}

void WalkBob::Apply(engine::Transform& target, float offset) {
  if (offset == _applied) return;
  engine::Vec3 position = target.localPosition();
  // Going from an offset of 0.05 to 0.08 adds 0.03.
  position.y += offset - _applied;
  target.SetLocalPosition(position);
  _applied = offset;
}
