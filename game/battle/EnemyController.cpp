/*
 * Runs one hostile unit from creation to death. Awake takes type and stats from warriorID, Start
 * measures the body, and each unpaused Update of a living unit picks a target, then walks towards
 * it or, within reach, hands over to an action chosen by type. An action that passes its cooldown
 * uses Invoke for whatever must happen later, so aiming and striking lie some time apart. Damage
 * comes from outside and ends in Die, which pays the run or, for the boss, wins it. A hold flag
 * set by the boss hooks keeps Update from steering.
 */
#include "game/battle/EnemyController.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"
#include "engine/fx/LineRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/battle/DamageFadeToWhite.h"
#include "game/battle/FloatingNumbers.h"
#include "game/foundation/ItemPool.h"

#include <cmath>
#include <limits>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/BattlefieldLookup.h"
#include "game/battle/UnitCombat.h"
#include "game/battle/WarriorController.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/data/GameData.h"
#include "game/data/GameFlow.h"
#include "game/data/GameSounds.h"
#include "game/data/RunStatistics.h"
#include "game/foundation/MathUtilities.h"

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

namespace {

// Given to a candidate that must not be chosen: infinity is never less than another distance.
constexpr float kNoDistance = std::numeric_limits<float>::infinity();
constexpr float kBossHeightShare = 0.2f;  // the boss is measured from low on its tall body
constexpr float kArrivedDistance = 0.1f;  // as the spawner judges the boss's arrival

// A target without a WarriorController, such as the tower, has the zero size.
engine::Vec3 SizeOfWarrior(const engine::GameObject& target) {
  const auto* warrior = target.GetComponent<WarriorController>();
  return warrior != nullptr ? warrior->WarriorSize : engine::Vec3{};
}

// The smallest integer not below `perPoint` x `damage`, saturated; a non-finite product pays nothing.
int64_t PayFor(float perPoint, float damage) {
  // The product is formed in float and widened afterwards. 0.1f x 10 rounds to exactly 1 in float
  // and pays 1; widened first, the small excess in 0.1f would survive and the ceiling would make
  // it 2.
  const double pay = std::ceil(static_cast<double>(perPoint * damage));
  if (!std::isfinite(pay)) return 0;
  // 9.0e18 lies just under the int64_t maximum of about 9.22e18. Converting a double beyond that
  // range would be undefined behaviour, so the clamp has to come before the cast.
  return static_cast<int64_t>(std::clamp(pay, -9.0e18, 9.0e18));
}

}  // namespace

void EnemyController::Awake() {
  TakeUpNewUnit();
}

BattlefieldLookup& EnemyController::Lookup() {
  if (_lookup == nullptr) _lookup = &BattlefieldLookup::Of(scene());
  return *_lookup;
}

engine::SpatialIndex& EnemyController::Foes() {
  if (_foes == nullptr) _foes = &scene().SpatialIndexOf("Warrior");
  return *_foes;
}

void EnemyController::TakeUpNewUnit() {
  // An id that names no unit type stops the set-up here, before any stat is looked up with it.
  const std::optional<::WarriorType> type = UnitTypeFromId(warriorID);
  if (!type) {
    UnitCombat::RemoveMalformed(*this, "Enemy");
    return;
  }
  UnitCombat::FetchOwnParts(*this);

  const GameFlow* flow = GameFlow::Current();
  const int difficulty = flow != nullptr ? flow->CurrentDifficultyLevel() : 1;
  const GameData* data = GameData::Current();
  // Without game data each stat reads 0, and without a flow the difficulty is 1, so creation gets
  // through in a scene that has neither.
  auto stat = [&](UnitStat which) { return data ? data->EnemyStat(warriorID, which, difficulty) : 0.0f; };
  maxHealth = stat(UnitStat::MaxHealth);
  currentHealth = maxHealth;
  maxShield = currentShield = 0;
  attackDamage = stat(UnitStat::AttackDamage);
  attackRange = stat(UnitStat::AttackRange);
  attackCooldown = stat(UnitStat::AttackCooldown);
  moveSpeed = stat(UnitStat::MoveSpeed);
  healPower = stat(UnitStat::HealPower);

  WarriorType = *type;
  _healItemPool = scene().FindObjectOfType<BrindlewoodGames::ItemPool>();
  _projectilePath = UnitCombat::ShotTemplatePath(warriorID);
  SetAgentSpeed(moveSpeed);
  UnitCombat::RefreshHealthBar(HPBar_Holder, HPBarFiller, currentHealth, maxHealth);
}

void EnemyController::MeasureBody() {
  const engine::Vec3 drawn = BrindlewoodGames::MathUtilities::GetObjectSize(gameObject());
  // The height is stored negative: a body 2 wide and 4 high gives (2, -4, 0), a boss 10 high gives
  // y = -2. Code that uses this y has to allow for the sign, as EffectPosition does.
  ThisEnemySize = {drawn.x, -(isBoss ? kBossHeightShare * drawn.y : drawn.y), 0};
  NoteBodyForSearches();
}

void EnemyController::Start() {
  // Not in Awake: the unit wakes before the pictures below it are part of the drawn tree, and would
  // measure an empty body.
  MeasureBody();
  engine::LineRenderer* line = gameObject()->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->startWidth = line->endWidth = 0.01f;
  line->useWorldSpace = false;
  lineRenderer = line;
}

void EnemyController::Update() {
  // Cheap, and it keeps the warriors' search bound true if a template or a tool resized the unit.
  NoteBodyForSearches();
  const GameFlow* flow = GameFlow::Current();
  if (flow != nullptr && flow->IsPaused()) {
    // A pause only takes the speed away and leaves the destination alone, so the walk resumes when
    // the speed is restored below on the first unpaused frame. The target and the attack flags
    // also stay as they were.
    SetAgentSpeed(0);
    return;
  }
  SetAgentSpeed(moveSpeed);
  if (isDead) return;

  // Must come before the reach test below, which needs EnemyTarget and WarriorSize from the same
  // choice.
  TargetSearch();
  if (engine::GameObject* target = EnemyTarget.Get()) {
    const engine::Vec3 targetPosition = target->transform()->position();
    // Exactly attackRange away counts as within reach. The walking flag is set for ordinary
    // enemies too, but only a boss passes it to its animator.
    if (UnitCombat::ReachDistance(targetPosition, WarriorSize, transform()->position(), ThisEnemySize) >
        attackRange) {
      if (!_heldForRelease) SetAgentDestination(targetPosition);
      isBossWalking = true;
      isAttacking = false;
    } else {
      if (_heldForRelease) {
        // Held at its stop point, the boss strikes what comes within reach but keeps the spawner's course.
      } else if (flow != nullptr && flow->IsBackgroundRolling()) {
        // While the background rolls, a unit within reach keeps walking at its target and strikes
        // on the move.
        SetAgentDestination(targetPosition);
        isBossWalking = true;
      } else {
        // Its own position as the destination halts the agent without touching its speed.
        SetAgentDestination(transform()->position());
        isBossWalking = false;
      }
      // Means "within reach this frame", not "a blow is under way": StopAttacking clears it, the
      // next frame within reach sets it again, and the cooldown gate decides when a blow starts.
      isAttacking = true;
    }
  } else {
    isAttacking = false;
  }
  // Replaces the value chosen above: a held boss walks to the spawner's destination, so its
  // distance to the target says nothing about whether it is moving.
  if (_heldForRelease) isBossWalking = IsWalkingToHeldDestination();
  if (isBoss) {
    if (engine::Animator* animator = warriorAnimator.Get()) animator->SetBool("isWalking", isBossWalking);
  }
  if (isAttacking) PerformTypeAction();
}

void EnemyController::NoteBodyForSearches() {
  // The boss is found by its own tag, outside the "Enemy" index: its large body need not widen the bound.
  if (!gameObject()->CompareTag("Enemy_Boss")) Lookup().NoteEnemySize(ThisEnemySize);
}

// Measures between the same two points as the lambda in TargetSearch. Changing only one of them
// would make the search disagree with a scan built on this method.
float EnemyController::EngagementDistance(const engine::GameObject& target, engine::Vec3 targetSize) const {
  const engine::Vec2 own = UnitCombat::EnemyPoint(transform()->position(), ThisEnemySize);
  return UnitCombat::PlanarLength(own - UnitCombat::WarriorPoint(target.transform()->position(), targetSize));
}

void EnemyController::TargetSearch() {
  engine::Scene& battlefield = scene();
  const engine::Vec2 origin = UnitCombat::EnemyPoint(transform()->position(), ThisEnemySize);
  // Measured from this enemy's own engagement point: a candidate's distance strays from the plain one by
  // its quarter body at most, which the largest warrior quarter bounds.
  auto measure = [&origin](engine::GameObject& candidate, engine::Vec2 position) {
    const auto* warrior = candidate.GetComponent<WarriorController>();
    if (warrior == nullptr || warrior->isDead) return kNoDistance;
    return UnitCombat::PlanarLength(origin -
                                    UnitCombat::WarriorPoint(engine::Vec3(position), warrior->WarriorSize));
  };
  // Beyond the chase reach the tower is the target whatever stands there: the search stops at the reach.
  const float chaseReach = UnitCombat::kChaseReachFactor * attackRange;
  const engine::SpatialIndex::Nearest nearest =
      Foes().FindNearest(origin, Lookup().LargestWarriorQuarter(), measure, chaseReach);
  engine::GameObject* best = nearest.object;
  float bestDistance = nearest.distance;

  engine::GameObject* tower = battlefield.FindWithTag("Warrior_Base");
  if (tower != nullptr) {
    const engine::Vec3 at = tower->transform()->position();
    const float distance = UnitCombat::PlanarLength(origin - engine::Vec2{at.x, at.y});
    // The comparison is strict, so at equal distance the warrior stays the target. With a warrior
    // at 4, a tower at 6 leaves the warrior chosen, while a tower at 3 takes its place.
    if (distance < bestDistance) {
      best = tower;
      bestDistance = distance;
    }
  }
  // With a reach of 10 and no warrior inside it, a tower 30 away is still the target; without a
  // tower the target becomes null and Update stops attacking. The negated comparison also sends a
  // NaN distance to the tower.
  if (best == nullptr || !(bestDistance <= chaseReach)) best = tower;
  EnemyTarget = best;
  // Renewed together with the target, since the size of an earlier one would falsify the reach
  // test in Update.
  WarriorSize = best != nullptr ? SizeOfWarrior(*best) : engine::Vec3{};
}

// No agent or no destination counts as standing. A boss at x = 2.95 sent to x = 3 on the same
// height is 0.05 away, within the 0.1 tolerance, and so has arrived.
bool EnemyController::IsWalkingToHeldDestination() const {
  const engine::NavMeshAgent* agent = navMeshAgentInst.Get();
  if (agent == nullptr || !agent->hasDestination()) return false;
  const engine::Vec3 own = transform()->position();
  const engine::Vec3 destination = agent->destination();
  return UnitCombat::PlanarLength({destination.x - own.x, destination.y - own.y}) > kArrivedDistance;
}

void EnemyController::SetAgentSpeed(float speed) {
  if (engine::NavMeshAgent* agent = navMeshAgentInst.Get()) agent->speed = speed;
}

void EnemyController::SetAgentDestination(engine::Vec3 destination) {
  if (engine::NavMeshAgent* agent = navMeshAgentInst.Get()) agent->SetDestination(destination);
}

void EnemyController::PerformTypeAction() {
  switch (WarriorType) {
    case ::WarriorType::Shield:
      ShieldAction();
      break;
    case ::WarriorType::Potion:
      HealAction();
      break;
    // Takes in each type without a case above, so a newly added type attacks until it is given an
    // action of its own.
    default:
      AttackAction();
      break;
  }
}

void EnemyController::AttackAction() {
  if (!UnitCombat::PassCooldownGate(lastAttackTime, attackCooldown)) return;
  engine::GameObject* target = EnemyTarget.Get();
  if (target == nullptr || isDead) return;
  // Only a living warrior or tower is struck. Anything else ends the attempt before the animation
  // starts and before a step is scheduled.
  if (const auto* warrior = target->GetComponent<WarriorController>()) {
    if (warrior->isDead) return;
  } else {
    const auto* tower = target->GetComponent<WarriorsTowerController>();
    if (tower == nullptr || tower->isDead) return;
  }
  if (engine::Animator* animator = warriorAnimator.Get()) animator->SetBool("isAttacking", isAttacking);
  // Fixes the victim for the delayed step. TargetSearch runs each frame and may change EnemyTarget
  // before animationBeforeAttackTime is over, but the blow belongs to the one aimed at here.
  EnemyAttacked = target;
  // The spawn point alone decides between a shot and a direct blow, whatever the unit's type.
  if (projectileSpawnPoint)
    Invoke(&EnemyController::SpawnProjectile, animationBeforeAttackTime);
  else
    Invoke(&EnemyController::CallDamageToEnemy, animationBeforeAttackTime);
  Invoke(&EnemyController::StopAttacking, UnitCombat::kStopAttackingFraction * attackCooldown);
}

void EnemyController::HealAction() {
  if (!UnitCombat::PassCooldownGate(lastAttackTime, attackCooldown)) return;
  // The target only shows that there is a fight within reach; DoHealWarriors does not use it and
  // looks for wounded allies around this unit.
  if (!EnemyTarget || isDead) return;
  if (engine::Animator* animator = warriorAnimator.Get()) animator->SetBool("isAttacking", isAttacking);
  Invoke(&EnemyController::DoHealWarriors, animationBeforeAttackTime);
  Invoke(&EnemyController::StopAttacking, UnitCombat::kStopAttackingFraction * attackCooldown);
}

void EnemyController::ShieldAction() {
  if (!UnitCombat::PassCooldownGate(lastAttackTime, attackCooldown)) return;
  if (engine::Animator* animator = warriorAnimator.Get()) animator->SetBool("isAttacking", isAttacking);
  Invoke(&EnemyController::StopAttacking, UnitCombat::kStopAttackingFraction * attackCooldown);
}

void EnemyController::CallDamageToEnemy() {
  engine::GameObject* target = EnemyAttacked.Get();
  // The victim may have gone during the delay, so the reference and its controller are looked at
  // afresh. A blow that meets nobody returns before the sound.
  if (target == nullptr) return;
  if (auto* warrior = target->GetComponent<WarriorController>()) {
    warrior->Damage(attackDamage);
  } else if (auto* tower = target->GetComponent<WarriorsTowerController>()) {
    tower->Damage(attackDamage);
  } else {
    return;
  }
  engine::SoundPlayer::PlayEffect(GameSounds::kSwordHit);
}

void EnemyController::SpawnProjectile() {
  engine::GameObject* target = EnemyAttacked.Get();
  engine::GameObject* spawnPoint = projectileSpawnPoint.Get();
  if (target == nullptr || spawnPoint == nullptr) return;
  const GameData* data = GameData::Current();
  // Read from the data for each shot, unlike the damage, which was stored at creation. Without
  // data the speed is 0.
  const float speed = data ? data->enemiesData[warriorID]["ProjectileSpeed"].AsFloat() : 0.0f;
  UnitCombat::SpawnShot(_projectilePath, *spawnPoint, target->transform(), speed, attackDamage, WarriorType,
                        std::nullopt);
}

void EnemyController::DoHealWarriors() {
  // The lists are held by reference and do not belong to this call, so nothing reached from the
  // loop below may begin another heal sweep while they are being read.
  UnitCombat::HealSweepLists& lists = UnitCombat::SharedHealSweepLists();
  // The boss carries its own tag, so no potion enemy ever heals it.
  UnitCombat::CollectHealTargets(scene(), "Enemy", transform()->position(), attackRange,
                                 Lookup().LargestWarriorQuarter(), lists.candidates, lists.healed,
                                 [](const engine::GameObject& candidate, engine::Vec3& size) {
                                   const auto* enemy = candidate.GetComponent<EnemyController>();
                                   if (enemy == nullptr || enemy->isDead) return false;
                                   size = enemy->WarriorSize;  // of that enemy's own target
                                   return true;
                                 });
  // The component is used without a check here, relying on the filter above to have refused
  // whatever has no EnemyController.
  for (engine::GameObject* healed : lists.healed) healed->GetComponent<EnemyController>()->Heal(healPower);
  if (!lists.healed.empty()) engine::SoundPlayer::PlayEffect(GameSounds::kHeal);
  UnitCombat::PlayOwnParticles(*gameObject());
}

void EnemyController::StopAttacking() {
  isAttacking = false;
  if (engine::Animator* animator = warriorAnimator.Get()) animator->SetBool("isAttacking", false);
}

void EnemyController::Heal(float amount) {
  const float before = currentHealth;
  currentHealth = UnitCombat::HealedHealth(currentHealth, amount, maxHealth);
  // Shows the health gained rather than the amount offered: at 90 of 100 a heal of 25 shows 10.
  FloatingNumbers::Show(FloatingNumberKind::Heal, EffectPosition(), currentHealth - before);
  UnitCombat::RefreshHealthBar(HPBar_Holder, HPBarFiller, currentHealth, maxHealth);
  UnitCombat::PlayHealEffect(_healItemPool.Get(), transform()->position());
}

void EnemyController::Damage(float damage, std::optional<::WarriorType> dealtBy) {
  // Within this class isDead turns true only in Die, at the end of the killing blow. A further
  // blow on the same enemy therefore finds wasAlive false and is not counted as a second kill.
  const bool wasAlive = !isDead;
  const float removed = UnitCombat::ApplyDamage(currentShield, currentHealth, damage);
  if (dealtBy) RunStatistics::Current().RecordDamageDealt(*dealtBy, removed, wasAlive && currentHealth <= 0);
  // The number shows the whole blow, while the statistics above count only what it removed.
  FloatingNumbers::Show(FloatingNumberKind::EnemyHurt, EffectPosition(), damage);
  UnitCombat::SpawnHitEffect(UnitCombat::kDamageEffect, *gameObject(), EffectPosition());
  // Comes before the death check, so the pay for the last blow is collected before Die calls
  // WinGame.
  if (isBoss) PayForBossHit(damage);
  UnitCombat::RefreshHealthBar(HPBar_Holder, HPBarFiller, currentHealth, maxHealth);
  // Only a survivor flashes; a unit at 0 goes to Die, which destroys it.
  if (currentHealth <= 0)
    Die();
  else if (DamageFadeToWhite* flash = DamageFadeToWhiteInst.Get())
    flash->StartFading();
}

void EnemyController::PayForBossHit(float damage) {
  GameFlow* flow = GameFlow::Current();
  const GameData* data = GameData::Current();
  if (flow == nullptr || data == nullptr) return;
  const engine::JsonNode record = data->enemiesData[warriorID];
  const engine::Vec3 position = transform()->position();
  // The whole hit pays, also what goes past the health that was left.
  const int64_t food = PayFor(record["FoodPer_1_HP"].AsFloat(), damage);
  // Food is passed on as an int, so the 64-bit amount is clamped to that range instead of being
  // cut to its low bits; coins keep the full width. At 0.1 food per point a hit of 25 gives 2.5
  // and pays 3.
  flow->CollectFood(static_cast<int>(std::clamp<int64_t>(food, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max())),
                    position);
  flow->CollectGameplayCoins(PayFor(record["CoinsPer_1_HP"].AsFloat(), damage), position);
}

void EnemyController::Die() {
  // Damage calls this for each blow that leaves health at 0 or below. Without the guard a second
  // such blow would pay the kill or win the run again.
  if (isDead) return;
  // Set ahead of the effects and the flow calls, so anything they lead to already finds the unit
  // dead.
  isDead = true;
  UnitCombat::SpawnHitEffect(UnitCombat::kDieEffect, *gameObject(), EffectPosition());
  engine::SoundPlayer::PlayEffect(GameSounds::kUnitDeath);
  if (GameFlow* flow = GameFlow::Current()) {
    // The boss gets no pay per kill, having paid through PayForBossHit on its hits.
    if (isBoss) {
      flow->WinGame();
    } else {
      const engine::Vec3 position = transform()->position();
      const GameData* data = GameData::Current();
      flow->CollectFood(data ? data->enemiesData[warriorID]["FoodPerKill"].AsInt() : 0, position);
      flow->CollectGameplayCoins(
          data ? data->EnemyCoinsPerKill(warriorID, flow->CurrentDifficultyLevel()) : 0, position);
    }
  }
  scene().Destroy(gameObject());
}

engine::Vec3 EnemyController::EffectPosition() const {
  const engine::Vec3 position = transform()->position();
  // ThisEnemySize.y is negative, so the subtraction raises the point: for a body 4 high, y is -4
  // and the effect appears 1 unit above the pivot. Until the body is measured the size is zero and
  // the point is the pivot's own x and y.
  return {position.x, position.y - ThisEnemySize.y / 4, 0};
}

void EnemyController::BossEnter() {
  EnableBossMovement();
  // From here on Update leaves the agent's destination alone; targeting and striking continue.
  _heldForRelease = true;
}

void EnemyController::ActivateBossMovement() {
  EnableBossMovement();
  _heldForRelease = false;
}

void EnemyController::EnableBossMovement() {
  if (engine::NavMeshAgent* agent = navMeshAgentInst.Get()) {
    agent->SetEnabled(true);
    // Update sets the speed too, but doing it here means the agent does not wait for the next
    // frame to get it.
    agent->speed = moveSpeed;
  }
  if (engine::Rigidbody2D* body = rigidBody.Get()) body->isKinematic = false;
  isMoving = true;
}

// The spawner waits for the boss's arrival itself; nothing changes here.
void EnemyController::BossStopPointReached() {}
