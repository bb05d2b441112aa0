#include "game/battle/WarriorController.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"
#include "engine/fx/LineRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/battle/DamageFadeToWhite.h"
#include "game/foundation/ItemPool.h"

void WarriorController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("warriorID", warriorID);
  visitor.Field("projectileSpawnPoint", projectileSpawnPoint);
  visitor.Field("HPBar_Holder", HPBar_Holder);
  visitor.Field("HPBarFiller", HPBarFiller);
  visitor.Field("animationBeforeAttackTime", animationBeforeAttackTime);
  visitor.Field("WarriorSize", WarriorSize);
  visitor.Field("isStatic", isStatic);
  visitor.Field("WarriorType", WarriorType);
  visitor.Field("warriorLevel", warriorLevel);
  visitor.Field("maxHealth", maxHealth);
  visitor.Field("currentHealth", currentHealth);
  visitor.Field("maxShield", maxShield);
  visitor.Field("currentShield", currentShield);
  visitor.Field("attackDamage", attackDamage);
  visitor.Field("healPower", healPower);
  visitor.Field("shieldPower", shieldPower);
  visitor.Field("actRange", actRange);
  visitor.Field("cooldown", cooldown);
  visitor.Field("moveSpeed", moveSpeed);
  visitor.Field("isActing", isActing);
  visitor.Field("isDead", isDead);
  visitor.Field("lastActTime", lastActTime);
  visitor.Field("warriorAnimator", warriorAnimator);
  visitor.Field("navMeshAgentInst", navMeshAgentInst);
  visitor.Field("rigidBody", rigidBody);
  visitor.Field("MoveTarget", MoveTarget);
  visitor.Field("EnemyAttacked", EnemyAttacked);
  visitor.Field("EnemySize", EnemySize);
  visitor.Field("DamageFadeToWhiteInst", DamageFadeToWhiteInst);
  visitor.Field("_healItemPool", _healItemPool);
  visitor.Field("lineRenderer", lineRenderer);
  visitor.Field("_fakeMoving", _fakeMoving);
}

void WarriorController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("SpawnProjectile", &WarriorController::SpawnProjectile);
  visitor.Method("CallDamageToEnemy", &WarriorController::CallDamageToEnemy);
  visitor.Method("DoHealWarriors", &WarriorController::DoHealWarriors);
  visitor.Method("StopAttacking", &WarriorController::StopAttacking);
}

void WarriorController::Damage(float /*damage*/) {}

void WarriorController::Heal(float /*amount*/) {}

void WarriorController::SpawnProjectile() {}

void WarriorController::CallDamageToEnemy() {}

void WarriorController::DoHealWarriors() {}

void WarriorController::StopAttacking() {}

void WarriorController::Awake() {}

void WarriorController::Start() {}

void WarriorController::Update() {}
