#include "game/battle/WarriorsTowerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void WarriorsTowerController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("HPBar_Holder", HPBar_Holder);
  visitor.Field("HPBarFiller", HPBarFiller);
  visitor.Field("HPText", HPText);
  visitor.Field("towerDestroyAnimator", towerDestroyAnimator);
  visitor.Field("towerLevel", towerLevel);
  visitor.Field("maxHealth", maxHealth);
  visitor.Field("currentHealth", currentHealth);
  visitor.Field("maxShield", maxShield);
  visitor.Field("currentShield", currentShield);
  visitor.Field("isDead", isDead);
}

void WarriorsTowerController::ResetTower() {}

void WarriorsTowerController::Damage(float /*damage*/) {}
