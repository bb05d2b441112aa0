/*
 * Holds the rules that decide whether a blow lands, how often a unit may act and what a hit or
 * heal does to its numbers, and creates the effects and shots that go with them. The arithmetic
 * functions work on values or references the caller passes in, so health, shield and cooldown
 * state stay with the unit. The spawning functions load a template through the scene's
 * BattlefieldLookup, create it under an existing object and then place it. Two function-level
 * static lists are shared between healers, which relies on battles staying on one thread.
 */
#include "game/battle/UnitCombat.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Time.h"
#include "engine/data/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "game/battle/BattlefieldLookup.h"
#include "game/battle/ProjectileController.h"
#include "game/data/GameSounds.h"
#include "game/foundation/ItemPool.h"

namespace UnitCombat {

float ReachDistance(engine::Vec3 warrior, engine::Vec3 warriorSize, engine::Vec3 enemy,
                    engine::Vec3 enemySize) {
  const engine::Vec2 warriorPoint = WarriorPoint(warrior, warriorSize);
  const engine::Vec2 enemyPoint = EnemyPoint(enemy, enemySize);
  const float engagement = PlanarLength(warriorPoint - enemyPoint);
  // Equal x positions still count as facing normally. Example on the far side, heights 0: warrior
  // at x 10, enemy at x 2, both 4 wide. The engagement points are 11 and 1, 10 apart; the turned
  // points are 9 and 3, so the result is 6.
  if (!(warrior.x > enemy.x)) return engagement;
  const engine::Vec2 turnedWarrior{warrior.x - warriorSize.x / 4, warriorPoint.y};
  const engine::Vec2 turnedEnemy{enemy.x + enemySize.x / 4, enemyPoint.y};
  return std::min(engagement, PlanarLength(turnedWarrior - turnedEnemy));
}

float QuarterExtent(engine::Vec3 size) {
  return PlanarLength({size.x, size.y}) / 4;
}

// A pass spends the cooldown at once, even if the caller then finds nothing to do. With a last act
// at 10 and a cooldown of 2, time 12 is refused and the first later frame passes. A cooldown of 0
// still refuses a second pass at the same game time.
bool PassCooldownGate(float& lastActTime, float cooldown) {
  const float now = engine::Time::time();
  if (!(now > lastActTime + cooldown)) return false;
  lastActTime = now;
  return true;
}

// Example: shield 30, health 100 and damage 50 leave the shield at -20, which is moved onto health
// (80) before the shield is set to 0; the result is 50. With no shield, health 10 and damage 50
// the result is 10.
float ApplyDamage(float& currentShield, float& currentHealth, float damage) {
  const float before = currentShield + currentHealth;
  if (currentShield > 0) {
    currentShield -= damage;
    if (currentShield < 0) {
      currentHealth += currentShield;
      currentShield = 0;
    }
  } else {
    currentHealth -= damage;
  }
  if (currentHealth < 0) currentHealth = 0;
  return before - (currentShield + currentHealth);
}

float HealedHealth(float currentHealth, float amount, float maxHealth) {
  // Raising a negative maxHealth to 0 keeps the upper bound from falling below the lower one, for
  // which std::clamp is undefined.
  return std::clamp(currentHealth + amount, 0.0f, std::max(0.0f, maxHealth));
}

void RefreshHealthBar(const engine::Ref<engine::GameObject>& holder,
                      const engine::Ref<engine::GameObject>& filler, float currentHealth, float maxHealth) {
  const bool full = maxHealth == currentHealth;
  if (engine::GameObject* bar = holder.Get()) bar->SetActive(!full);
  // The filler keeps its old scale while hidden; the next call below full health sets it before it
  // is seen.
  if (full) return;
  if (engine::GameObject* fill = filler.Get()) {
    engine::Vec3 scale = fill->transform()->localScale();
    // A unit with no health at all shows an empty bar rather than 0/0.
    scale.x = maxHealth > 0 ? currentHealth / maxHealth : 0;
    fill->transform()->SetLocalScale(scale);
  }
}

void SpawnHitEffect(const std::string& templatePath, engine::GameObject& unit, engine::Vec3 position) {
  const std::shared_ptr<const engine::Template> effect =
      BattlefieldLookup::Of(unit.scene()).LoadTemplate("Effect", templatePath);
  if (!effect) return;
  engine::GameObject* instance = engine::Instantiate(*effect, unit.transform());
  if (instance == nullptr) return;
  engine::Transform* placed = instance->transform();
  // The effect must leave the unit: Die destroys the unit right after spawning its effect.
  placed->SetParent(nullptr, true);
  placed->SetPosition(position);
  const engine::Vec3 scale = placed->localScale();
  // Done after detaching, when the local scale no longer depends on a mirrored parent.
  placed->SetLocalScale({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

void PlayHealEffect(BrindlewoodGames::ItemPool* pool, engine::Vec3 position) {
  if (pool == nullptr) return;
  engine::ParticleSystem* effect = pool->GetFreeInstance<engine::ParticleSystem>();
  if (effect == nullptr) return;
  effect->transform()->SetPosition(position);
  effect->Play();
}

HealSweepLists& SharedHealSweepLists() {
  static HealSweepLists lists;  // battles run on the main thread
  return lists;
}

void PlayOwnParticles(engine::GameObject& healer) {
  // Healers play on every heal: the list keeps its memory between them. Playing makes no other list.
  static std::vector<engine::ParticleSystem*> ownParticles;
  healer.GetComponentsInChildren(ownParticles, true);
  for (engine::ParticleSystem* particles : ownParticles) {
    // The search includes inactive objects, so each is switched on before it is played.
    particles->gameObject()->SetActive(true);
    particles->Play(true);
  }
}

bool SpawnShot(const std::string& templatePath, engine::GameObject& spawnPoint, engine::Transform* target,
               float speed, float damage, WarriorType shooterType, std::optional<WarriorType> dealtBy) {
  const std::shared_ptr<const engine::Template> shot =
      BattlefieldLookup::Of(spawnPoint.scene()).LoadTemplate("Projectile", templatePath);
  if (!shot) return false;
  engine::GameObject* instance = engine::Instantiate(*shot, spawnPoint.transform());
  if (instance == nullptr) return false;
  // The position must be set before SetTarget, which runs the first step of the flight at once.
  instance->transform()->SetPosition(spawnPoint.transform()->position());
  if (auto* projectile = instance->GetComponent<ProjectileController>())
    projectile->SetTarget(target, speed, damage, dealtBy);
  engine::SoundPlayer::PlayEffect(shooterType == WarriorType::Catapult ? GameSounds::kCatapultShot
                                                                       : GameSounds::kBowShot);
  return true;
}

std::string ShotTemplatePath(std::string_view unitId) {
  return "Prefabs/Projectiles/" + std::string(unitId) + "_projectile";
}

}  // namespace UnitCombat
