#include "game/battle/ProjectileController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

void ProjectileController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("isParabolic", isParabolic);
  visitor.Field("gravity", gravity);
  visitor.Field("height", height);
  visitor.Field("targetPosition", targetPosition);
  visitor.Field("attackDamage", attackDamage);
  visitor.Field("EnemyTarget", EnemyTarget);
}

float ProjectileController::SetTarget(engine::Transform* /*target*/, float /*moveSpeed*/, float /*_damage*/) {
  return 0;
}

void ProjectileController::CallDamageToEnemy() {}
