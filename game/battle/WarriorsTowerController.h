#pragma once
// The player's tower, tagged "Warrior_Base": the enemies' fallback target. Its health grows with the tower
// level; when it runs out the tower falls, once, and tells the run.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

class WarriorsTowerController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WarriorsTowerController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;

  // Standing again at full health for the run's tower level.
  void ResetTower();
  // Shield first, then health (never below 0); the fall at 0. A fallen tower takes no more hits.
  void Damage(float damage);
  // Base health plus "HealthUpgradeValue" per level above 1, from "Gameplay"/"PlayerTowerStats".
  static float HealthAtLevel(int level);

  engine::Ref<engine::GameObject> HPBar_Holder;
  engine::Ref<engine::GameObject> HPBarFiller;
  engine::Ref<engine::Text> HPText;
  engine::Ref<engine::Animator> towerDestroyAnimator;
  int towerLevel = 1;
  float maxHealth = 0;
  float currentHealth = 0;
  float maxShield = 0;
  float currentShield = 0;
  bool isDead = false;

 private:
  void Fall();
  void RefreshHealthDisplay();
};
