#pragma once
// One shot, created by a shooter from "Prefabs/Projectiles/<id>_projectile" as a child of its spawn point.
// It flies straight (homing) or along an arc whose end follows the target, deals its damage on arrival and
// removes itself; if the target goes first it flies on to where the target stood and is removed there.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/Types.h"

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
  // seconds (infinite for a shot that cannot move). `dealtBy`: the warrior type the hit counts for in the
  // run's statistics (none for an enemy's shot).
  float SetTarget(engine::Transform* target, float moveSpeed, float _damage,
                  std::optional<::WarriorType> dealtBy = std::nullopt);
  // Deals attackDamage to the target, whatever unit or tower it is.
  void CallDamageToEnemy();

  // A shot has arrived when it is closer than this to its aim point (world units, all three axes).
  static constexpr float kArrivalDistance = 0.1f;

  // --- The flight's geometry, shared with the tests ---
  // The offset from the target's pivot to the point shots aim at: enemies and warriors (width, height, 0)
  // of their body (a boss a fifth of its height); anything else, such as the tower, none.
  static engine::Vec3 AimSizeOf(const engine::GameObject& target);
  static engine::Vec3 AimPoint(engine::Vec3 targetPosition, engine::Vec3 aimSize);
  // Flight progress u for the arc: 0 for a shot that cannot move (it stays at its start), 1 for a flight
  // with no usable duration (0 or not finite), else currentTime / timeToTarget.
  static float ArcProgress(float currentTime, float timeToTarget, float moveSpeed);
  // The arc as the curve runs: the straight line to `aim` scaled by u clamped to [0, 1] plus a bump of
  // 4 * trajectoryHeight * (u - u^2), which turns negative past u = 1.
  static engine::Vec3 ArcPoint(engine::Vec3 startPos, engine::Vec3 aim, float trajectoryHeight, float u);
  // Where the arc shot is at progress u: on the curve while u < 1, then standing at the aim point. Past
  // u = 1 the curve drops below its end, so a frame step that jumps over the arrival window would
  // otherwise miss for good.
  static engine::Vec3 ArcPosition(engine::Vec3 startPos, engine::Vec3 aim, float trajectoryHeight, float u);
  // Degrees about z of the line from the start to the aim point; 0 when they (nearly) coincide.
  static float ArcAngle(engine::Vec3 startPos, engine::Vec3 aim);

  bool isParabolic = false;
  float gravity = -9.81f;  // kept for the templates; no flight reads it
  float height = 1;        // upper limit of the arc's height
  engine::Vec3 targetPosition;
  float attackDamage = 0;
  engine::Ref<engine::GameObject> EnemyTarget;

 private:
  engine::Routine MoveToTarget(engine::Ref<engine::Transform> target, float moveSpeed);
  engine::Routine MoveInParabola(engine::Ref<engine::Transform> target, float moveSpeed);
  // Moves the shot towards `point` by at most one frame's travel.
  void StepTowards(engine::Vec3 point, float moveSpeed);
  void PlaceOnArc(engine::Vec3 startPos, engine::Vec3 aim, float trajectoryHeight, float u);
  bool IsWithinArrival(engine::Vec3 point) const;
  bool HasReached(engine::Vec3 point) const;  // squared distance below 1e-10
  void Remove();

  std::optional<::WarriorType> _dealtBy;  // not a declared field: the state dump stays as it was
};
