#pragma once
// What warriors and enemies do alike: the engagement points, the cooldown gate, shield-then-health damage,
// the health bar, the damage and die effects, the heal effect and sweep, and the shot.
//
// Engagement distance: a warrior's point is its pivot plus a quarter of its (width, height) size; an enemy's
// is its pivot minus a quarter of its (width, -height) size. Both units measure the same number. Whether a
// blow reaches is measured the same way, with the points turned to face each other (ReachDistance).
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Types.h"
#include "game/battle/DamageFadeToWhite.h"

namespace BrindlewoodGames {
class ItemPool;
}

namespace UnitCombat {

inline constexpr float kChaseReachFactor = 5.0f;       // nearest foe beyond this many reaches is ignored
inline constexpr float kStopAttackingFraction = 0.9f;  // of the cooldown, the attack pose lasts this long
inline const std::string kDamageEffect = "Prefabs/Effects/DamageEffect";
inline const std::string kDieEffect = "Prefabs/Effects/DieEffect";

inline engine::Vec2 WarriorPoint(engine::Vec3 position, engine::Vec3 size) {
  return {position.x + size.x / 4, position.y + size.y / 4};
}
inline engine::Vec2 EnemyPoint(engine::Vec3 position, engine::Vec3 size) {
  return {position.x - size.x / 4, position.y - size.y / 4};
}
inline float PlanarLength(engine::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}
// How far a warrior and an enemy are apart for striking: the engagement distance, or, once the warrior
// stands on the enemy's far side, the distance with both points moved to the sides they now face each other
// by, if that is shorter. Target choice keeps the engagement distance; this only decides whether a blow
// reaches, so a boss pushed past the army can still be struck and strike back.
float ReachDistance(engine::Vec3 warrior, engine::Vec3 warriorSize, engine::Vec3 enemy,
                    engine::Vec3 enemySize);
// How far a quarter of the body can move a point away from its pivot.
float QuarterExtent(engine::Vec3 size);

// The parts a unit finds on itself when it wakes: its animator, its agent (told neither to turn the object
// nor to align an up axis), its body and its flash. Warriors and enemies name them alike.
template <typename Unit>
void FetchOwnParts(Unit& unit) {
  engine::GameObject& object = *unit.gameObject();
  unit.warriorAnimator = object.template GetComponentInChildren<engine::Animator>(true);
  unit.navMeshAgentInst = object.template GetComponent<engine::NavMeshAgent>();
  unit.rigidBody = object.template GetComponent<engine::Rigidbody2D>();
  unit.DamageFadeToWhiteInst = object.template GetComponentInChildren<DamageFadeToWhite>(true);
  if (engine::NavMeshAgent* agent = unit.navMeshAgentInst.Get()) {
    agent->updateRotation = false;
    agent->updateUpAxis = false;
  }
}

// A unit whose identifier names no type would stay tagged and block the wave's end: it is marked dead,
// stopped and removed at once, with a warning naming it.
template <typename Unit>
void RemoveMalformed(Unit& unit, std::string_view kind) {
  engine::Log::Warning("{} '{}' names no WarriorType; the unit is removed", kind, unit.warriorID);
  unit.isDead = true;
  unit.SetEnabled(false);
  unit.scene().Destroy(unit.gameObject());
}

// True, and lastActTime moved to now, only when the game time is strictly past lastActTime + cooldown.
bool PassCooldownGate(float& lastActTime, float cooldown);
// A positive shield absorbs first and passes what it could not hold to health; health stops at 0. Returns
// the shield and health the hit removed (what a blow past the last health point did not take is left out).
float ApplyDamage(float& currentShield, float& currentHealth, float damage);
float HealedHealth(float currentHealth, float amount, float maxHealth);

// Hidden at full health; else shown, the filler's horizontal scale the health fraction.
void RefreshHealthBar(const engine::Ref<engine::GameObject>& holder,
                      const engine::Ref<engine::GameObject>& filler, float currentHealth, float maxHealth);

// Creates the effect template under the unit, detaches it at `position` and drops any mirroring of the
// unit from its scale. A missing template is skipped with one warning.
void SpawnHitEffect(const std::string& templatePath, engine::GameObject& unit, engine::Vec3 position);
// A free heal effect from the pool, moved to `position` and played; nothing without a pool.
void PlayHealEffect(BrindlewoodGames::ItemPool* pool, engine::Vec3 position);
// Activates and plays every particle effect below the healer, inactive ones included.
void PlayOwnParticles(engine::GameObject& healer);

// The lists of the heal sweeps, shared by every healer: a sweep's lists are used up before the next sweep
// begins, so only a sweep larger than any before reaches the heap, not the first sweeps of every healer.
struct HealSweepLists {
  std::vector<engine::GameObject*> candidates;
  std::vector<engine::GameObject*> healed;
};
HealSweepLists& SharedHealSweepLists();

// Fills `healed` with the objects of `tag` that a healer at `healerPosition` reaches: those whose
// |P - S/4 - (Q + S/4)| is at most `reach`, S the size `sizeOf` gives (false: not a candidate). In the tag
// index's order. `largestQuarter` bounds a quarter of any S.
template <typename SizeOf>
void CollectHealTargets(engine::Scene& scene, std::string_view tag, engine::Vec3 healerPosition, float reach,
                        float largestQuarter, std::vector<engine::GameObject*>& candidates,
                        std::vector<engine::GameObject*>& healed, SizeOf&& sizeOf);

// "Prefabs/Projectiles/<id>_projectile", created under the spawn point at its position, aimed at the target.
// Plays the shot sound of the shooter's type. False (one warning) when the template is missing.
// `dealtBy` is the warrior type the shot's damage counts for (none for an enemy's shot).
bool SpawnShot(const std::string& templatePath, engine::GameObject& spawnPoint, engine::Transform* target,
               float speed, float damage, WarriorType shooterType, std::optional<WarriorType> dealtBy);
std::string ShotTemplatePath(std::string_view unitId);

template <typename SizeOf>
void CollectHealTargets(engine::Scene& scene, std::string_view tag, engine::Vec3 healerPosition, float reach,
                        float largestQuarter, std::vector<engine::GameObject*>& candidates,
                        std::vector<engine::GameObject*>& healed, SizeOf&& sizeOf) {
  healed.clear();
  // The measured point Q + S/2 lies at most half a body from Q: twice the quarter bound.
  const engine::Vec2 origin{healerPosition.x, healerPosition.y};
  scene.SpatialIndexOf(tag).FindWithin(origin, reach, 2 * largestQuarter, candidates);
  for (engine::GameObject* candidate : candidates) {
    engine::Vec3 size;
    if (!sizeOf(*candidate, size)) continue;
    const engine::Vec3 other = candidate->transform()->position();
    const engine::Vec2 healerPoint{healerPosition.x - size.x / 4, healerPosition.y - size.y / 4};
    const engine::Vec2 otherPoint{other.x + size.x / 4, other.y + size.y / 4};
    if (PlanarLength(healerPoint - otherPoint) <= reach) healed.push_back(candidate);
  }
}

}  // namespace UnitCombat
