#include "game/battle/EnemyController.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"
#include "engine/fx/LineRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/battle/DamageFadeToWhite.h"
#include "game/foundation/ItemPool.h"

void EnemyController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("warriorID", warriorID);
  visitor.Field("isBoss", isBoss);
  visitor.Field("projectileSpawnPoint", projectileSpawnPoint);
  visitor.Field("HPBar_Holder", HPBar_Holder);
  visitor.Field("HPBarFiller", HPBarFiller);
  visitor.Field("animationBeforeAttackTime", animationBeforeAttackTime);
  visitor.Field("ThisEnemySize", ThisEnemySize);
  visitor.Field("maxHealth", maxHealth);
  visitor.Field("currentHealth", currentHealth);
  visitor.Field("maxShield", maxShield);
  visitor.Field("currentShield", currentShield);
  visitor.Field("attackDamage", attackDamage);
  visitor.Field("attackRange", attackRange);
  visitor.Field("attackCooldown", attackCooldown);
  visitor.Field("healPower", healPower);
  visitor.Field("shieldPower", shieldPower);
  visitor.Field("moveSpeed", moveSpeed);
  visitor.Field("isAttacking", isAttacking);
  visitor.Field("isDead", isDead);
  visitor.Field("isMoving", isMoving);
  visitor.Field("isBossWalking", isBossWalking);
  visitor.Field("lastAttackTime", lastAttackTime);
  visitor.Field("warriorAnimator", warriorAnimator);
  visitor.Field("navMeshAgentInst", navMeshAgentInst);
  visitor.Field("rigidBody", rigidBody);
  visitor.Field("EnemyTarget", EnemyTarget);
  visitor.Field("EnemyAttacked", EnemyAttacked);
  visitor.Field("WarriorSize", WarriorSize);
  visitor.Field("_healItemPool", _healItemPool);
  visitor.Field("WarriorType", WarriorType);
  visitor.Field("DamageFadeToWhiteInst", DamageFadeToWhiteInst);
  visitor.Field("lineRenderer", lineRenderer);
}

void EnemyController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("SpawnProjectile", &EnemyController::SpawnProjectile);
  visitor.Method("CallDamageToEnemy", &EnemyController::CallDamageToEnemy);
  visitor.Method("DoHealWarriors", &EnemyController::DoHealWarriors);
  visitor.Method("StopAttacking", &EnemyController::StopAttacking);
}

void EnemyController::Damage(float /*damage*/) {}

void EnemyController::Heal(float /*amount*/) {}

void EnemyController::BossEnter() {}

void EnemyController::ActivateBossMovement() {}

void EnemyController::BossStopPointReached() {}

void EnemyController::SpawnProjectile() {}

void EnemyController::CallDamageToEnemy() {}

void EnemyController::DoHealWarriors() {}

void EnemyController::StopAttacking() {}

void EnemyController::Awake() {}

void EnemyController::Start() {}

void EnemyController::Update() {}
