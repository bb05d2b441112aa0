/*
 * Runs one warrior: it loads its stats by identifier, picks a target each frame, walks until the
 * target is in reach and then attacks, heals or shields by type. Update drives this: TargetSearch
 * sets MoveTarget, EnemySize and _chasingFoeInReach, and Update reads them in the same frame to
 * choose between moving and acting. An action only passes the cooldown gate, sets the pose and
 * schedules its effect with Invoke, so the blow, shot or heal happens later and must check its
 * target again. Damage and Heal are the entry points for changes to health; Damage leads to Die,
 * which takes effect once.
 */
#include "game/battle/WarriorController.h"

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

#include <algorithm>
#include <limits>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SettingsStore.h"
#include "game/battle/BattlefieldLookup.h"
#include "game/battle/EnemyController.h"
#include "game/battle/UnitCombat.h"
#include "game/data/GameData.h"
#include "game/data/GameFlow.h"
#include "game/data/GameSounds.h"
#include "game/data/RunStatistics.h"
#include "game/foundation/MathUtilities.h"

// The cached lookups, _projectilePath and _chasingFoeInReach are not listed: Lookup, Foes,
// TakeUpNewUnit and TargetSearch work them out again.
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

// These four are the methods that the type actions below schedule with Invoke.
void WarriorController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("SpawnProjectile", &WarriorController::SpawnProjectile);
  visitor.Method("CallDamageToEnemy", &WarriorController::CallDamageToEnemy);
  visitor.Method("DoHealWarriors", &WarriorController::DoHealWarriors);
  visitor.Method("StopAttacking", &WarriorController::StopAttacking);
}

namespace {

// Stands for a missing boss or a dead enemy: infinity is never less than another distance, so it
// cannot win a nearest comparison.
constexpr float kNoDistance = std::numeric_limits<float>::infinity();
const engine::Vec3 kMarkerSize{1, 1, 1};

// Without an EnemyController the size is zero, so the engagement point falls on the object's
// pivot.
engine::Vec3 SizeOfEnemy(const engine::GameObject& enemy) {
  const auto* controller = enemy.GetComponent<EnemyController>();
  return controller != nullptr ? controller->ThisEnemySize : engine::Vec3{};
}

// The boss waiting at its stop point is no foe to run at while the background rolls. Once released it walks
// at the army, but its wide body keeps it farther from a standing warrior than it reaches: the warriors must
// close.
bool IsHeldAtStopPoint(const engine::GameObject& boss) {
  const auto* controller = boss.GetComponent<EnemyController>();
  // A boss without a controller counts as held, so it gets no exemption from the halt while the
  // background rolls.
  return controller == nullptr || controller->IsHeldForRelease();
}

}  // namespace

void WarriorController::Awake() {
  TakeUpNewUnit();
}

BattlefieldLookup& WarriorController::Lookup() {
  // Looked up on first use and kept, since Update needs it every frame.
  if (_lookup == nullptr) _lookup = &BattlefieldLookup::Of(scene());
  return *_lookup;
}

engine::SpatialIndex& WarriorController::Foes() {
  if (_foes == nullptr) _foes = &scene().SpatialIndexOf("Enemy");
  return *_foes;
}

// Sets up the unit from warriorID alone: type, own parts, level, then stats. An identifier that
// names no type ends here, before any part or stat is filled in.
void WarriorController::TakeUpNewUnit() {
  const std::optional<::WarriorType> type = UnitTypeFromId(warriorID);
  if (!type) {
    UnitCombat::RemoveMalformed(*this, "Warrior");
    return;
  }
  UnitCombat::FetchOwnParts(*this);
  // The level must be known before the stats, because the stat lambda below reads warriorLevel.
  warriorLevel = StoredLevel(warriorID);

  WarriorType = *type;
  _healItemPool = scene().FindObjectOfType<BrindlewoodGames::ItemPool>();
  _projectilePath = UnitCombat::ShotTemplatePath(warriorID);

  const GameData* data = GameData::Current();
  // Without game data every stat is 0, so the unit has no health, range or speed.
  auto stat = [&](UnitStat which) { return data ? data->WarriorStat(warriorID, which, warriorLevel) : 0.0f; };
  maxHealth = stat(UnitStat::MaxHealth);
  currentHealth = maxHealth;
  maxShield = currentShield = 0;
  attackDamage = healPower = shieldPower = 0;
  // Only the power that fits the type is loaded; the other two stay 0. The field WarriorType hides
  // the enum of the same name inside this class, hence the leading :: on the cases.
  switch (WarriorType) {
    case ::WarriorType::Potion:
      healPower = stat(UnitStat::HealPower);
      break;
    case ::WarriorType::Shield:
      shieldPower = stat(UnitStat::ShieldPower);
      break;
    default:
      attackDamage = stat(UnitStat::AttackDamage);
      break;
  }
  actRange = stat(UnitStat::AttackRange);
  cooldown = stat(UnitStat::AttackCooldown);
  moveSpeed = stat(UnitStat::MoveSpeed);
  SetAgentSpeed(moveSpeed);
  UnitCombat::RefreshHealthBar(HPBar_Holder, HPBarFiller, currentHealth, maxHealth);
}

// The level is stored under the identifier plus "_Level". A missing entry, a missing store, or a
// stored 0 or negative number all give level 1.
int WarriorController::StoredLevel(const std::string& warriorId) {
  const engine::SettingsStore* store = engine::SettingsStore::Current();
  return store ? std::max(1, store->GetInt(warriorId + "_Level", 1)) : 1;
}

// Gives the same range that TakeUpNewUnit puts in actRange, without needing a unit on the field.
float WarriorController::AttackRangeFor(const std::string& warriorId) {
  const GameData* data = GameData::Current();
  return data ? data->WarriorStat(warriorId, UnitStat::AttackRange, StoredLevel(warriorId)) : 0.0f;
}

// Depth is dropped, as distances are measured in the plane. Noting the size keeps
// LargestWarriorQuarter wide enough for the heal sweep, which would otherwise miss large warriors
// at the edge of its reach.
void WarriorController::MeasureBody() {
  const engine::Vec3 drawn = BrindlewoodGames::MathUtilities::GetObjectSize(gameObject());
  WarriorSize = {drawn.x, drawn.y, 0};
  Lookup().NoteWarriorSize(WarriorSize);
}

void WarriorController::Start() {
  // Not in Awake: the unit wakes before the pictures below it are part of the drawn tree, and would
  // measure an empty body.
  MeasureBody();
  engine::LineRenderer* line = gameObject()->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->startWidth = line->endWidth = 0.01f;
  line->useWorldSpace = false;
  lineRenderer = line;
}

void WarriorController::Update() {
  // Cheap, and it keeps the enemies' search bound true if a template or a tool resized the unit.
  Lookup().NoteWarriorSize(WarriorSize);
  const GameFlow* flow = GameFlow::Current();
  if (flow != nullptr && flow->IsPaused()) {
    // Only the speed is cleared; the destination stays, and the first frame after the pause
    // restores the speed below.
    SetAgentSpeed(0);
    return;
  }
  SetAgentSpeed(moveSpeed);
  if (isDead) return;

  TargetSearch();
  // Must follow TargetSearch, because MarchTo sets the full speed and would set a static unit
  // walking. A static unit still acts on whatever comes into reach.
  SetAgentSpeed(isStatic ? 0 : moveSpeed);
  if (engine::GameObject* target = MoveTarget.Get()) {
    // With actRange 2, a target 2.5 away is walked to and one exactly 2 away is acted on. This
    // uses ReachDistance, while TargetSearch ranks foes by engagement distance, so a target on the
    // far side can be in reach sooner than its rank suggests.
    if (UnitCombat::ReachDistance(transform()->position(), WarriorSize, target->transform()->position(),
                                  EnemySize) > actRange) {
      SetAgentDestination(target->transform()->position());
      isActing = false;
    } else {
      // Making its own position the destination stops the unit where it stands.
      SetAgentDestination(transform()->position());
      // Set before the action, which hands isActing to the animator as the attack pose.
      isActing = true;
      PerformTypeAction();
    }
  } else {
    isActing = false;
  }
  // One warrior past the scroll threshold rolls the background for all: were a warrior a step short of its
  // foe held too, no blow would land on either side and the wave would never end.
  if (flow != nullptr && flow->IsBackgroundRolling() && !_chasingFoeInReach)
    SetAgentDestination(transform()->position());
}

float WarriorController::EngagementDistance(const engine::GameObject& target, engine::Vec3 targetSize) const {
  const engine::Vec2 own = UnitCombat::WarriorPoint(transform()->position(), WarriorSize);
  return UnitCombat::PlanarLength(own - UnitCombat::EnemyPoint(target.transform()->position(), targetSize));
}

// Chooses between the nearest wave foe, the boss and the march marker, in one of four outcomes: a
// foe within chase reach is taken; failing that, a boss at a measurable distance; failing that,
// the marker; failing that, whatever boss reference there is, possibly none. It measures with
// engagement distances and leaves the decision to strike to Update.
void WarriorController::TargetSearch() {
  engine::Scene& battlefield = scene();
  BattlefieldLookup& lookup = Lookup();
  const engine::Vec2 origin = UnitCombat::WarriorPoint(transform()->position(), WarriorSize);
  // The index measures from this warrior's own engagement point, so a measured distance differs from the
  // plain one only by the candidate's quarter body: the largest quarter among enemies bounds it.
  auto measure = [&origin](engine::GameObject& candidate, engine::Vec2 position) {
    const auto* enemy = candidate.GetComponent<EnemyController>();
    if (enemy == nullptr || enemy->isDead) return kNoDistance;
    return UnitCombat::PlanarLength(origin -
                                    UnitCombat::EnemyPoint(engine::Vec3(position), enemy->ThisEnemySize));
  };
  // A foe beyond the chase reach is never chased: past it the boss or the march marker decides, whether
  // such a foe exists or not, so the search need not look farther.
  const float chaseReach = UnitCombat::kChaseReachFactor * actRange;
  // With actRange 2 the search stops at 10. The quarter bound lets the index allow for the gap
  // between an enemy's pivot and its engagement point.
  engine::SpatialIndex::Nearest nearest =
      Foes().FindNearest(origin, lookup.LargestEnemyQuarter(), measure, chaseReach);
  engine::GameObject* boss = battlefield.FindWithTag("Enemy_Boss");
  const float bossDistance = boss != nullptr ? EngagementDistance(*boss, SizeOfEnemy(*boss)) : kNoDistance;
  // Only a boss that no distance reaches tells "no foe at all" from "no foe in reach": ask the whole field.
  if (nearest.object == nullptr && boss != nullptr && !(bossDistance < kNoDistance))
    nearest = Foes().FindNearest(origin, lookup.LargestEnemyQuarter(), measure);
  engine::GameObject* best = nearest.object;
  float bestDistance = nearest.distance;
  if (boss != nullptr) {
    // Out of reach, the waiting boss does not draw a warrior away from a wave foe it could chase: held by
    // the scroll, such warriors left the front to one unit and a wave could last for ever.
    const bool waveFoeInChase = best != nullptr && bestDistance <= chaseReach;
    // With actRange 2, a wave foe at 8 and a held boss at 5, the boss is nearer but passed over.
    // At a distance of 2 or less it is taken, held or not.
    const bool passedOver = waveFoeInChase && bossDistance > actRange && IsHeldAtStopPoint(*boss);
    if (bossDistance < bestDistance && !passedOver) {
      best = boss;
      bestDistance = bossDistance;
    }
  }

  // Cleared before the branches, so the early returns through MarchTo also leave it false and the
  // rolling background can halt the warrior.
  _chasingFoeInReach = false;
  if (best == nullptr) {
    if (engine::GameObject* marker = lookup.MarchMarker(battlefield)) {
      MarchTo(*marker);
      return;
    }
    // The boss here is either absent or has no finite distance, so this may clear the target.
    MoveTarget = boss;
  } else if (bestDistance <= chaseReach) {
    MoveTarget = best;
    // False for a held boss, which makes Update halt the warrior while the background rolls; true
    // for a wave foe or a released boss, so the warrior may close in.
    _chasingFoeInReach = best != boss || !IsHeldAtStopPoint(*boss);
  } else if (boss != nullptr) {
    MoveTarget = boss;  // however far
  } else if (engine::GameObject* marker = lookup.MarchMarker(battlefield)) {
    MarchTo(*marker);
    return;
  } else {
    MoveTarget = nullptr;
  }
  // The size has to belong to the new target, since Update measures with it right after. With no
  // target the old size stays but is not read.
  if (engine::GameObject* target = MoveTarget.Get()) EnemySize = SizeOfEnemy(*target);
}

// Sets EnemySize itself and its callers return at once: the size lookup at the end of TargetSearch
// would otherwise replace the marker's size.
void WarriorController::MarchTo(engine::GameObject& marker) {
  MoveTarget = &marker;
  SetAgentDestination(marker.transform()->position());
  SetAgentSpeed(moveSpeed);
  EnemySize = kMarkerSize;
}

// The agent reference can be empty, in which case this and SetAgentDestination do nothing.
void WarriorController::SetAgentSpeed(float speed) {
  if (engine::NavMeshAgent* agent = navMeshAgentInst.Get()) agent->speed = speed;
}

void WarriorController::SetAgentDestination(engine::Vec3 destination) {
  if (engine::NavMeshAgent* agent = navMeshAgentInst.Get()) agent->SetDestination(destination);
}

// Types other than Shield and Potion attack, matching the default in TakeUpNewUnit that gives them
// attackDamage.
void WarriorController::PerformTypeAction() {
  switch (WarriorType) {
    case ::WarriorType::Shield:
      ShieldAction();
      break;
    case ::WarriorType::Potion:
      HealAction();
      break;
    default:
      AttackAction();
      break;
  }
}

// The gate comes first, so an attempt that then finds no target has still used up the cooldown.
void WarriorController::AttackAction() {
  if (!UnitCombat::PassCooldownGate(lastActTime, cooldown)) return;
  if (!MoveTarget || isDead) return;
  if (engine::Animator* animator = warriorAnimator.Get()) animator->SetBool("isAttacking", isActing);
  // The target is fixed now, because TargetSearch may change MoveTarget before the delayed blow or
  // shot happens.
  EnemyAttacked = MoveTarget;
  // Having a spawn point is what makes a unit shoot instead of striking directly.
  if (projectileSpawnPoint)
    Invoke(&WarriorController::SpawnProjectile, animationBeforeAttackTime);
  else
    Invoke(&WarriorController::CallDamageToEnemy, animationBeforeAttackTime);
  // With a cooldown of 2 the pose ends after 1.8, before the gate can open again, so each action
  // starts from a cleared pose.
  Invoke(&WarriorController::StopAttacking, UnitCombat::kStopAttackingFraction * cooldown);
}

// Needs a target in reach to begin, but does not remember it: DoHealWarriors picks the warriors
// around the healer when the delay has passed.
void WarriorController::HealAction() {
  if (!UnitCombat::PassCooldownGate(lastActTime, cooldown)) return;
  if (!MoveTarget || isDead) return;
  if (engine::Animator* animator = warriorAnimator.Get()) animator->SetBool("isAttacking", isActing);
  Invoke(&WarriorController::DoHealWarriors, animationBeforeAttackTime);
  Invoke(&WarriorController::StopAttacking, UnitCombat::kStopAttackingFraction * cooldown);
}

// Drives only the pose at the pace of the cooldown, without looking at the target.
void WarriorController::ShieldAction() {
  if (!UnitCombat::PassCooldownGate(lastActTime, cooldown)) return;
  if (engine::Animator* animator = warriorAnimator.Get()) animator->SetBool("isAttacking", isActing);
  Invoke(&WarriorController::StopAttacking, UnitCombat::kStopAttackingFraction * cooldown);
}

void WarriorController::CallDamageToEnemy() {
  // The target may have been destroyed during the wind-up; the reference is then empty and the
  // blow is dropped.
  engine::GameObject* target = EnemyAttacked.Get();
  if (target == nullptr) return;
  // An object without an EnemyController takes no damage and makes no sound.
  if (auto* enemy = target->GetComponent<EnemyController>()) {
    enemy->Damage(attackDamage, WarriorType);
    engine::SoundPlayer::PlayEffect(GameSounds::kSwordHit);
  }
}

void WarriorController::SpawnProjectile() {
  engine::GameObject* target = EnemyAttacked.Get();
  engine::GameObject* spawnPoint = projectileSpawnPoint.Get();
  if (target == nullptr || spawnPoint == nullptr) return;
  const GameData* data = GameData::Current();
  // Read for each shot rather than kept with the other stats; without game data the speed is 0.
  const float speed = data ? data->warriorsData[warriorID]["ProjectileSpeed"].AsFloat() : 0.0f;
  // The type is passed twice: first to choose the shot sound, then as the one credited with the
  // damage.
  UnitCombat::SpawnShot(_projectilePath, *spawnPoint, target->transform(), speed, attackDamage, WarriorType,
                        WarriorType);
}

// A healer carrying the tag can heal itself: its two measured points lie half its body apart, so a
// body of 3 by 4 needs an actRange of at least 2.5.
void WarriorController::DoHealWarriors() {
  UnitCombat::HealSweepLists& lists = UnitCombat::SharedHealSweepLists();
  UnitCombat::CollectHealTargets(scene(), "Warrior", transform()->position(), actRange,
                                 Lookup().LargestWarriorQuarter(), lists.candidates, lists.healed,
                                 [](const engine::GameObject& candidate, engine::Vec3& size) {
                                   const auto* warrior = candidate.GetComponent<WarriorController>();
                                   if (warrior == nullptr || warrior->isDead) return false;
                                   size = warrior->WarriorSize;
                                   return true;
                                 });
  // The filter accepted only objects with a WarriorController, so the lookup needs no null check.
  // Heal must not start another sweep, which would overwrite the shared list during this loop.
  for (engine::GameObject* healed : lists.healed)
    healed->GetComponent<WarriorController>()->Heal(healPower, WarriorType);
  // One sound for the whole sweep, and none if nobody was reached; the healer's own particles play
  // either way.
  if (!lists.healed.empty()) engine::SoundPlayer::PlayEffect(GameSounds::kHeal);
  UnitCombat::PlayOwnParticles(*gameObject());
}

void WarriorController::StopAttacking() {
  isActing = false;
  if (engine::Animator* animator = warriorAnimator.Get()) animator->SetBool("isAttacking", false);
}

// Statistics and the floating number get the health really gained: at 90 of 100, a heal of 30
// counts as 10. Without healedBy nothing is recorded, but the number, bar and effect still follow.
void WarriorController::Heal(float amount, std::optional<::WarriorType> healedBy) {
  const float before = currentHealth;
  currentHealth = UnitCombat::HealedHealth(currentHealth, amount, maxHealth);
  if (healedBy) RunStatistics::Current().RecordHeal(*healedBy, currentHealth - before);
  FloatingNumbers::Show(FloatingNumberKind::Heal, EffectPosition(), currentHealth - before);
  UnitCombat::RefreshHealthBar(HPBar_Holder, HPBarFiller, currentHealth, maxHealth);
  UnitCombat::PlayHealEffect(_healItemPool.Get(), transform()->position());
}

// The record holds what the hit removed, while the floating number shows the full blow: with no
// shield, 10 health and 25 damage, 10 is recorded and 25 shown. ApplyDamage runs inside the first
// call, so the bar and the death check below see the new health.
void WarriorController::Damage(float damage) {
  RunStatistics::Current().RecordDamageTaken(WarriorType,
                                             UnitCombat::ApplyDamage(currentShield, currentHealth, damage));
  FloatingNumbers::Show(FloatingNumberKind::WarriorHurt, EffectPosition(), damage);
  UnitCombat::SpawnHitEffect(UnitCombat::kDamageEffect, *gameObject(), EffectPosition());
  UnitCombat::RefreshHealthBar(HPBar_Holder, HPBarFiller, currentHealth, maxHealth);
  if (currentHealth <= 0)
    Die();
  else if (DamageFadeToWhite* flash = DamageFadeToWhiteInst.Get())
    flash->StartFading();
}

void WarriorController::Die() {
  // Two lethal hits in one frame must not make two deaths.
  if (isDead) return;
  // The flag also keeps Update from acting and heal sweeps from choosing this unit.
  isDead = true;
  // Comes before Destroy because the effect is first created under this unit.
  UnitCombat::SpawnHitEffect(UnitCombat::kDieEffect, *gameObject(), EffectPosition());
  engine::SoundPlayer::PlayEffect(GameSounds::kUnitDeath);
  scene().Destroy(gameObject());
}

// A quarter of the body height above the pivot, at depth 0: a pivot at y 2 and a height of 4 give
// y 3.
engine::Vec3 WarriorController::EffectPosition() const {
  const engine::Vec3 position = transform()->position();
  return {position.x, position.y + WarriorSize.y / 4, 0};
}
