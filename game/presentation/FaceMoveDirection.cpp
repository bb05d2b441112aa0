/*
 * Compares the agent's sideways speed with the remembered facing every LateUpdate and touches the
 * transform only when the side changes. Awake takes the rest direction as the starting side
 * without setting the scale.
 */
#include "game/presentation/FaceMoveDirection.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

void FaceMoveDirection::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("facing", facing);
  visitor.Field("facesRightAtRest", facesRightAtRest);
  visitor.Field("deadZone", deadZone);
}

void FaceMoveDirection::Awake() {
  _agent = gameObject()->GetComponent<engine::NavMeshAgent>();
  _facingRight = facesRightAtRest;
}

// After the crowd has moved the agents, so the velocity is this frame's.
void FaceMoveDirection::LateUpdate() {
  const engine::NavMeshAgent* agent = _agent.Get();  // once: every unit asks every frame
  if (agent == nullptr || !facing) return;
  const float sideways = agent->velocity().x;
  if (std::fabs(sideways) <= deadZone) return;
  const bool right = sideways > 0;
  if (right != _facingRight) Face(right);
}

void FaceMoveDirection::Face(bool right) {
  _facingRight = right;
  if (!facing) return;
  engine::Vec3 scale = facing->localScale();
  const float magnitude = std::fabs(scale.x);
  // Starting from the magnitude keeps repeated calls from flipping back and forth. Art that looks
  // left at rest with x scale 2 gets -2 facing right and 2 facing left.
  scale.x = right == facesRightAtRest ? magnitude : -magnitude;
  facing->SetLocalScale(scale);
}
