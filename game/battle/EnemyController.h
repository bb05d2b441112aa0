#pragma once
// An enemy or the boss, created by the wave spawner from "Prefabs/Enemies/<type>". It mirrors a warrior:
// every frame it picks the nearest live warrior within reach, else the tower, walks to it and acts on its
// cooldown by its type. Its stats come from the enemies document at the run's difficulty; a kill pays food
// and coins into the run, the boss pays on every hit and its death wins the run. Tagged "Enemy" or
// "Enemy_Boss".
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/Types.h"

namespace engine {
class Animator;
class GameObject;
class LineRenderer;
class NavMeshAgent;
class SpatialIndex;
class Rigidbody2D;
}  // namespace engine
namespace BrindlewoodGames {
class ItemPool;
}
class BattlefieldLookup;
class DamageFadeToWhite;

class EnemyController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "EnemyController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // the delayed steps
  void Awake() override;
  void Start() override;
  void Update() override;

  // Shield first, then health; a damage effect, a boss's pay per hit, the bar, the flash, and death at 0.
  // A blow from a warrior (`dealtBy` its type) counts what it removed as that type's damage dealt, and the
  // blow that brings the enemy to 0 as its kill.
  void Damage(float damage, std::optional<::WarriorType> dealtBy = std::nullopt);
  // Health up to maxHealth; the bar and a heal effect from the scene's pool.
  void Heal(float amount);
  // Chooses EnemyTarget (and WarriorSize) as the per-frame step does: the nearest live warrior within 5
  // reaches unless the tower is nearer, else the tower however far. Public for the tests that hold it
  // against a plain scan.
  void TargetSearch();
  // The engagement distance to `target` with its size vector (a warrior's WarriorSize; zero for the tower).
  float EngagementDistance(const engine::GameObject& target, engine::Vec3 targetSize) const;
  // Measures ThisEnemySize from the pictures below the unit and, but for the boss, widens the searches'
  // bound with it. Start does it once the pictures are active; public for the tests that give a unit a
  // picture later.
  void MeasureBody();
  // Between BossEnter and ActivateBossMovement the boss walks only where the spawner sends it.
  bool IsHeldForRelease() const { return _heldForRelease; }
  // The spawner's boss hooks: enter and release enable the agent and the body and restore the speed; the
  // boss walks only to its stop point between the two.
  void BossEnter();
  void ActivateBossMovement();
  void BossStopPointReached();

  // --- Set on the template ---
  std::string warriorID;
  bool isBoss = false;
  engine::Ref<engine::GameObject> projectileSpawnPoint;
  engine::Ref<engine::GameObject> HPBar_Holder;
  engine::Ref<engine::GameObject> HPBarFiller;
  float animationBeforeAttackTime = 0.1f;
  // --- At creation ---
  engine::Vec3 ThisEnemySize;  // (width, -height, 0); a boss (width, -0.2 * height, 0); from Start on
  float maxHealth = 0;
  float currentHealth = 0;
  float maxShield = 0;
  float currentShield = 0;
  float attackDamage = 0;
  float attackRange = 0;
  float attackCooldown = 0;
  float healPower = 0;
  float shieldPower = 0;
  float moveSpeed = 0;
  bool isAttacking = false;
  bool isDead = false;
  bool isMoving = false;
  bool isBossWalking = false;
  float lastAttackTime = 0;
  engine::Ref<engine::Animator> warriorAnimator;
  engine::Ref<engine::NavMeshAgent> navMeshAgentInst;
  engine::Ref<engine::Rigidbody2D> rigidBody;
  engine::Ref<engine::GameObject> EnemyTarget;
  engine::Ref<engine::GameObject> EnemyAttacked;
  engine::Vec3 WarriorSize;  // of the current target; (0, 0, 0) for the tower
  engine::Ref<BrindlewoodGames::ItemPool> _healItemPool;
  ::WarriorType WarriorType = ::WarriorType::Sword;
  engine::Ref<DamageFadeToWhite> DamageFadeToWhiteInst;
  engine::Ref<engine::LineRenderer> lineRenderer;

  // --- Delayed steps (Invoke by name) ---
  void SpawnProjectile();
  void CallDamageToEnemy();
  void DoHealWarriors();
  void StopAttacking();

 private:
  void TakeUpNewUnit();
  void NoteBodyForSearches();
  void EnableBossMovement();
  void SetAgentSpeed(float speed);
  void SetAgentDestination(engine::Vec3 destination);
  bool IsWalkingToHeldDestination() const;
  void PerformTypeAction();
  void AttackAction();
  void HealAction();
  void ShieldAction();
  void PayForBossHit(float damage);
  void Die();
  engine::Vec3 EffectPosition() const;

  BattlefieldLookup& Lookup();
  engine::SpatialIndex& Foes();  // the spatial index of the "Warrior" tag

  // Both live with the scene, which outlives its units; looked up once rather than hashed every frame.
  BattlefieldLookup* _lookup = nullptr;
  engine::SpatialIndex* _foes = nullptr;
  std::string _projectilePath;  // built once: shots ask for it every cooldown
  bool _heldForRelease = false;
};
