/*
 * Sends the agent round its points in a closed loop. Update measures the distance to the agent's
 * destination and on arrival advances the index, wrapping after the last pair, before setting the
 * next goal. Without an agent, or with fewer than two numbers, nothing happens.
 */
#include "game/sandbox/Wanderer.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

void Wanderer::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("points", points);
  visitor.Field("animator", animator);
  visitor.Field("nextPoint", nextPoint);
}

void Wanderer::Start() {
  WalkToNext();
}

void Wanderer::Update() {
  auto* agent = gameObject()->GetComponent<engine::NavMeshAgent>();
  if (agent == nullptr || points.size() < 2) return;
  if (!agent->hasDestination()) {
    WalkToNext();
    return;
  }
  const engine::Vec3 position = transform()->position();
  const engine::Vec3 goal = agent->destination();
  // Measured in x and y only, since the goals are set with a z of 0.
  const bool arrived = engine::Vec2::Distance(position.xy(), goal.xy()) < kArrivalDistance;
  if (animator) animator->SetBool("isWalking", !arrived);
  if (arrived) {
    nextPoint = (nextPoint + 1) % static_cast<int>(points.size() / 2);
    WalkToNext();
  }
}

void Wanderer::WalkToNext() {
  auto* agent = gameObject()->GetComponent<engine::NavMeshAgent>();
  if (agent == nullptr || points.size() < 2) return;
  // An odd last number is ignored: five values make two pairs.
  const int pairs = static_cast<int>(points.size() / 2);
  if (nextPoint < 0 || nextPoint >= pairs) nextPoint = 0;  // the field may come from data
  const auto index = static_cast<size_t>(nextPoint) * 2;
  agent->SetDestination({points[index], points[index + 1], 0});
}
