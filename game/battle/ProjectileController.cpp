/*
 * Flies one shot to its target and deals the damage on arrival. SetTarget stores the target and
 * damage and starts a straight or an arched flight, each a coroutine that moves the object once a
 * frame. While the target exists the flight follows it and ends in CallDamageToEnemy; once it is
 * gone, the shot heads for the place recorded at launch and does no damage. The geometry functions
 * work from their arguments alone, and a finished flight ends in Remove.
 */
#include "game/battle/ProjectileController.h"

#include <cmath>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/battle/EnemyController.h"
#include "game/battle/WarriorController.h"
#include "game/battle/WarriorsTowerController.h"

using engine::Vec3;

namespace {

// Compared with a squared distance, so it stands for 0.00001 units.
constexpr float kSamePointSquared = 1e-10f;
constexpr float kZeroDirection = 1e-5f;

float SquaredDistance(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Moves from `current` towards `target` by at most maxDelta, landing exactly on it when closer.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float distance = d.Magnitude();
  // The zero test matters when maxDelta is negative or NaN: the first comparison then fails, and
  // the division below would have a zero divisor.
  if (distance <= maxDelta || distance == 0) return target;
  return current + d / distance * maxDelta;
}

bool CanMove(float moveSpeed) {
  return moveSpeed > 0;  // false for NaN too
}

}  // namespace

void ProjectileController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("isParabolic", isParabolic);
  visitor.Field("gravity", gravity);
  visitor.Field("height", height);
  visitor.Field("targetPosition", targetPosition);
  visitor.Field("attackDamage", attackDamage);
  visitor.Field("EnemyTarget", EnemyTarget);
}

// Returns the expected flight time from the straight distance at launch: 6 units at speed 3 give 2
// seconds. It is 0 without a target and infinity for a speed that is not above 0.
float ProjectileController::SetTarget(engine::Transform* target, float moveSpeed, float _damage,
                                      std::optional<::WarriorType> dealtBy) {
  // A target that died during the shooter's wind-up is ordinary play; the shot would otherwise sit at the
  // spawn point until its shooter dies.
  if (target == nullptr) {
    Remove();
    return 0;
  }
  // The flights do not refresh this position; it is where the shot goes if the target disappears.
  // The fields are filled before the coroutine starts because the flight reads them.
  targetPosition = target->position();
  attackDamage = _damage;
  _dealtBy = dealtBy;
  EnemyTarget = target->gameObject();
  StartCoroutine(isParabolic ? MoveInParabola(target, moveSpeed) : MoveToTarget(target, moveSpeed));
  if (!CanMove(moveSpeed)) return std::numeric_limits<float>::infinity();
  return Vec3::Distance(transform()->position(), target->position()) / moveSpeed;
}

// Only the first matching component is hit, and only an enemy is told who dealt the damage. A
// target that is already gone is ignored.
void ProjectileController::CallDamageToEnemy() {
  engine::GameObject* target = EnemyTarget.Get();
  if (target == nullptr) return;
  if (auto* enemy = target->GetComponent<EnemyController>()) {
    enemy->Damage(attackDamage, _dealtBy);
  } else if (auto* warrior = target->GetComponent<WarriorController>()) {
    warrior->Damage(attackDamage);
  } else if (auto* tower = target->GetComponent<WarriorsTowerController>()) {
    tower->Damage(attackDamage);
  }
}

// --- Geometry ---

Vec3 ProjectileController::AimSizeOf(const engine::GameObject& target) {
  if (const auto* enemy = target.GetComponent<EnemyController>()) {
    // The sign turns the aim offset downwards for enemies: a height of 2 moves AimPoint by -0.5,
    // while the same height on a warrior moves it by +0.5.
    return {enemy->ThisEnemySize.x, -enemy->ThisEnemySize.y, 0};
  }
  if (const auto* warrior = target.GetComponent<WarriorController>()) {
    return {warrior->WarriorSize.x, warrior->WarriorSize.y, 0};
  }
  // Other targets, towers among them, are aimed at exactly where they stand.
  return {};
}

Vec3 ProjectileController::AimPoint(Vec3 position, Vec3 aimSize) {
  return position + Vec3{0, aimSize.y / 4, 0};
}

// Gives the share of the flight that has passed, which may exceed 1. An unusable speed holds the
// shot at its start with 0, while a flight time of zero puts it on the aim at once with 1.
float ProjectileController::ArcProgress(float currentTime, float timeToTarget, float moveSpeed) {
  if (!CanMove(moveSpeed)) return 0;
  if (!(timeToTarget > 0) || !std::isfinite(timeToTarget)) return 1;
  return currentTime / timeToTarget;
}

Vec3 ProjectileController::ArcPoint(Vec3 startPos, Vec3 aim, float trajectoryHeight, float u) {
  const float along = engine::Mathf::Clamp01(u);
  // The added height is 0 at both ends and peaks at u = 0.5, where 4 * h * (0.5 - 0.25) is exactly
  // h.
  return startPos + (aim - startPos) * along + Vec3{0, 4 * trajectoryHeight * (u - u * u), 0};
}

Vec3 ProjectileController::ArcPosition(Vec3 startPos, Vec3 aim, float trajectoryHeight, float u) {
  // From u = 1 on the height term would turn negative and pull the shot below its aim, so the aim
  // itself is returned.
  return u >= 1 ? aim : ArcPoint(startPos, aim, trajectoryHeight, u);
}

// Measures the straight line from start to aim in degrees, not the slope of the curve, so the shot
// does not tilt as it rises and falls. An aim straight above gives 90.
float ProjectileController::ArcAngle(Vec3 startPos, Vec3 aim) {
  const Vec3 d = aim - startPos;
  if (d.Magnitude() <= kZeroDirection) return 0;
  const Vec3 direction = d.Normalized();
  return std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg;
}

// --- Flights ---

engine::Routine ProjectileController::MoveToTarget(engine::Ref<engine::Transform> target, float moveSpeed) {
  // Read before the first wait, while the target still exists; the fallback flight could no longer
  // ask it.
  const Vec3 enemySize = AimSizeOf(*target->gameObject());
  while (target) {
    const Vec3 aim = AimPoint(target->position(), enemySize);
    StepTowards(aim, moveSpeed);
    if (IsWithinArrival(aim)) {
      CallDamageToEnemy();
      Remove();
      co_return;
    }
    co_await engine::NextFrame();
  }
  // The target is gone, so the shot finishes its way without calling CallDamageToEnemy.
  while (!HasReached(targetPosition)) {
    StepTowards(targetPosition, moveSpeed);
    if (IsWithinArrival(targetPosition)) break;
    co_await engine::NextFrame();
  }
  Remove();
}

engine::Routine ProjectileController::MoveInParabola(engine::Ref<engine::Transform> target, float moveSpeed) {
  const Vec3 enemySize = AimSizeOf(*target->gameObject());
  const Vec3 startPos = transform()->position();
  const float dist = Vec3::Distance(startPos, target->position());
  // Caps the peak at half the distance so that close shots stay low: a height of 3 over a distance
  // of 4 becomes 2.
  const float trajectoryHeight = std::min(height, dist / 2);
  // Fixed at launch although the aim follows the target, so a target that moves away makes the
  // shot cover more ground in the same time.
  const float timeToTarget = CanMove(moveSpeed) ? dist / moveSpeed : std::numeric_limits<float>::infinity();
  float currentTime = 0;

  while (target) {
    const Vec3 aim = AimPoint(target->position(), enemySize);
    currentTime += engine::Time::deltaTime();
    PlaceOnArc(startPos, aim, trajectoryHeight, ArcProgress(currentTime, timeToTarget, moveSpeed));
    if (IsWithinArrival(aim)) {
      CallDamageToEnemy();
      Remove();
      co_return;
    }
    co_await engine::NextFrame();
  }

  const Vec3 targetPos = targetPosition + Vec3{0, enemySize.y / 2, 0};
  while (!HasReached(targetPosition)) {
    // The clock and the start point carry over from the chase, so the shot continues its arc
    // instead of beginning a new one.
    currentTime += engine::Time::deltaTime();
    PlaceOnArc(startPos, targetPos, trajectoryHeight, ArcProgress(currentTime, timeToTarget, moveSpeed));
    if (IsWithinArrival(targetPos)) break;
    co_await engine::NextFrame();
  }
  // The fallback ends where the target stood; a shot left there would hang in the air.
  Remove();
}

void ProjectileController::StepTowards(Vec3 point, float moveSpeed) {
  // An unusable speed gives no travel, which also keeps NaN out of the position.
  const float travel = CanMove(moveSpeed) ? moveSpeed * engine::Time::deltaTime() : 0;
  transform()->SetPosition(MoveTowards(transform()->position(), point, travel));
}

void ProjectileController::PlaceOnArc(Vec3 startPos, Vec3 aim, float trajectoryHeight, float u) {
  // Set again at every step because the aim moves with the target.
  transform()->SetEulerAngles({0, 0, ArcAngle(startPos, aim)});
  transform()->SetPosition(ArcPosition(startPos, aim, trajectoryHeight, u));
}

bool ProjectileController::IsWithinArrival(Vec3 point) const {
  return Vec3::Distance(transform()->position(), point) < kArrivalDistance;
}

bool ProjectileController::HasReached(Vec3 point) const {
  return SquaredDistance(transform()->position(), point) < kSamePointSquared;
}

void ProjectileController::Remove() {
  scene().Destroy(gameObject());
}
