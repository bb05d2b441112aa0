#pragma once
// A player unit on the battlefield, created from "Prefabs/Warriors/<warriorID>" at the warrior spawn point.
// Every frame it picks the nearest enemy within reach (else the boss, else the march marker "FakeEnemy"),
// walks to it and acts on its cooldown by its type: a direct hit, a shot, a heal of nearby warriors, or (a
// shield) the attack pose alone. Tagged "Warrior".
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

class WarriorController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WarriorController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // the delayed steps
  void Awake() override;
  void Start() override;
  void Update() override;

  // Shield first, then health (never below 0); a damage effect, the bar, the flash, and death at 0. What
  // it removed counts as damage taken by this warrior's type.
  void Damage(float damage);
  // Health up to maxHealth; the bar and a heal effect from the scene's pool. The health gained counts for
  // `healedBy` (the healer's type) in the run's statistics.
  void Heal(float amount, std::optional<::WarriorType> healedBy = std::nullopt);
  // Chooses MoveTarget (and EnemySize) as the per-frame step does: the nearest live enemy by engagement
  // distance within 5 reaches, else the boss however far, else the march marker. Public for the tests that
  // hold it against a plain scan.
  void TargetSearch();
  // The engagement distance from this warrior to `target` with the given size vector (an enemy's
  // ThisEnemySize).
  float EngagementDistance(const engine::GameObject& target, engine::Vec3 targetSize) const;
  // Measures WarriorSize from the pictures below the unit and widens the searches' bound with it. Start
  // does it once the pictures are active; public for the tests that give a unit a picture later.
  void MeasureBody();
  // The level a new warrior of `warriorId` takes: its stored "<warriorId>_Level", at least 1.
  static int StoredLevel(const std::string& warriorId);
  // The reach (actRange) a new warrior of `warriorId` would have at its stored level; 0 without data.
  static float AttackRangeFor(const std::string& warriorId);

  // --- Set on the template ---
  std::string warriorID;
  engine::Ref<engine::GameObject> projectileSpawnPoint;  // shooters have one
  engine::Ref<engine::GameObject> HPBar_Holder;
  engine::Ref<engine::GameObject> HPBarFiller;
  float animationBeforeAttackTime = 0.1f;
  // --- At creation ---
  engine::Vec3 WarriorSize;  // (width, height, 0) of the drawn extent, from Start on
  bool isStatic = false;     // template: never walks
  ::WarriorType WarriorType = ::WarriorType::Sword;
  int warriorLevel = 1;
  float maxHealth = 0;
  float currentHealth = 0;
  float maxShield = 0;
  float currentShield = 0;
  float attackDamage = 0;
  float healPower = 0;
  float shieldPower = 0;
  float actRange = 0;
  float cooldown = 0;
  float moveSpeed = 0;
  bool isActing = false;
  bool isDead = false;
  float lastActTime = 0;
  engine::Ref<engine::Animator> warriorAnimator;
  engine::Ref<engine::NavMeshAgent> navMeshAgentInst;
  engine::Ref<engine::Rigidbody2D> rigidBody;
  engine::Ref<engine::GameObject> MoveTarget;
  engine::Ref<engine::GameObject> EnemyAttacked;
  engine::Vec3 EnemySize;
  engine::Ref<DamageFadeToWhite> DamageFadeToWhiteInst;
  engine::Ref<BrindlewoodGames::ItemPool> _healItemPool;
  engine::Ref<engine::LineRenderer> lineRenderer;
  bool _fakeMoving = false;

  // --- Delayed steps (Invoke by name) ---
  void SpawnProjectile();
  void CallDamageToEnemy();
  void DoHealWarriors();
  void StopAttacking();

 private:
  void TakeUpNewUnit();
  void SetAgentSpeed(float speed);
  void SetAgentDestination(engine::Vec3 destination);
  void MarchTo(engine::GameObject& marker);
  void PerformTypeAction();
  void AttackAction();
  void HealAction();
  void ShieldAction();
  void Die();
  engine::Vec3 EffectPosition() const;

  BattlefieldLookup& Lookup();
  engine::SpatialIndex& Foes();  // the spatial index of the "Enemy" tag

  // Both live with the scene, which outlives its units; looked up once rather than hashed every frame.
  BattlefieldLookup* _lookup = nullptr;
  engine::SpatialIndex* _foes = nullptr;
  // Set while the target is an enemy of a wave picked within chase reach: that fight goes on while the
  // background scrolls, which holds only the marching army.
  bool _chasingFoeInReach = false;
  std::string _projectilePath;  // built once: shots ask for it every cooldown
};
