/*
 * Re-aims a navigation agent at a target's current position on each update while the two are
 * further apart than a set distance, after Start has settled which agent to drive.
 */
#include "game/battle/EnemyAI.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

void EnemyAI::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("target", target);
  visitor.Field("agent", agent);
  visitor.Field("Distance", Distance);
}

void EnemyAI::Start() {
  // An agent on this object replaces one set in the field; the field's agent is kept only when the
  // object has none.
  if (auto* own = gameObject()->GetComponent<engine::NavMeshAgent>()) agent = own;
  if (!agent) {
    engine::Log::Warning("EnemyAI: {} has no NavMeshAgent", name());
    return;
  }
  // The battlefield is flat and drawn facing the camera: the walker must not turn.
  agent->updateRotation = false;
  agent->updateUpAxis = false;
}

void EnemyAI::Update() {
  if (!target || !agent) return;
  const engine::Vec3 goal = target->position();
  // Within Distance no new destination is given, but the last one is not cleared either.
  if (engine::Vec2::Distance(agent->transform()->position().xy(), goal.xy()) > Distance) {
    agent->SetDestination(goal);
  }
}
