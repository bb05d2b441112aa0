#include "game/battle/WarriorsTowerController.h"
#include "game/battle/UnitCombat.h"

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/data/GameFlow.h"
#include "game/foundation/StringUtilities.h"

namespace {

constexpr const char* kDeadFlag = "isDead";

}  // namespace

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

void WarriorsTowerController::ResetTower() {
  if (towerDestroyAnimator) towerDestroyAnimator->SetBool(kDeadFlag, false);
  if (HPBarFiller) HPBarFiller->transform()->SetLocalScale(engine::Vec3::One());
  isDead = false;
  const GameFlow* flow = GameFlow::Current();
  towerLevel = flow != nullptr ? flow->TowerLevel() : 1;
  maxHealth = HealthAtLevel(towerLevel);
  currentHealth = maxHealth;
  maxShield = 0;
  currentShield = 0;
  RefreshHealthDisplay();
}

float WarriorsTowerController::HealthAtLevel(int level) {
  const GameData* data = GameData::Current();
  if (data == nullptr) return 0;
  const engine::JsonNode stats = data->generalData["Gameplay"]["PlayerTowerStats"];
  // Taken in 64 bits: a large level or step would overflow a 32-bit product.
  const int64_t upgrade = static_cast<int64_t>(stats["HealthUpgradeValue"].AsInt()) * (level - 1);
  return stats["maxHealth"].AsFloat() + static_cast<float>(upgrade);
}

void WarriorsTowerController::Damage(float damage) {
  // Hits already under way when the tower fell (shots in flight, scheduled blows) must not end the run
  // again.
  if (isDead) return;
  UnitCombat::ApplyDamage(currentShield, currentHealth, damage);
  RefreshHealthDisplay();
  if (currentHealth <= 0) Fall();
}

void WarriorsTowerController::Fall() {
  if (towerDestroyAnimator) towerDestroyAnimator->SetBool(kDeadFlag, true);
  // Set before the run hears of it, so a hit that the run's handling sets off finds the tower fallen.
  isDead = true;
  if (GameFlow* flow = GameFlow::Current()) flow->TowerDestroyed();
}

void WarriorsTowerController::RefreshHealthDisplay() {
  if (HPText) HPText->text = BrindlewoodGames::StringUtilities::floatToString(currentHealth, "n0");
  if (HPBar_Holder) HPBar_Holder->SetActive(true);
  if (HPBarFiller) {
    engine::Transform* filler = HPBarFiller->transform();
    engine::Vec3 scale = filler->localScale();
    // A tower without health shows an empty bar rather than a 0/0 scale.
    scale.x = maxHealth > 0 ? currentHealth / maxHealth : 0;
    filler->SetLocalScale(scale);
  }
}
