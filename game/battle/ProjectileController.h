#pragma once
// One shot, created by a shooter from "Prefabs/Projectiles/<id>_projectile" as a child of its spawn point.
// It flies straight (homing) or along an arc whose end follows the target, deals its damage on arrival and
// removes itself; if the target goes first it flies on to where the target stood and is removed there.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class ProjectileController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ProjectileController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;

  // Starts the flight at `target` (its first step runs at once); returns the estimated flight time in
  // seconds.
  float SetTarget(engine::Transform* target, float moveSpeed, float _damage);
  // Deals attackDamage to the target, whatever unit or tower it is.
  void CallDamageToEnemy();

  bool isParabolic = false;
  float gravity = -9.81f;  // kept for the templates; no flight reads it
  float height = 1;        // upper limit of the arc's height
  engine::Vec3 targetPosition;
  float attackDamage = 0;
  engine::Ref<engine::GameObject> EnemyTarget;
};
