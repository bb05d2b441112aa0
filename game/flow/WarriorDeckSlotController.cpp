/*
 * Runs one deck slot's repeating spawn: DoSpawn sends the warriors out through the game manager,
 * plays the sound, punches the card and starts SpawnCooldown, which calls DoSpawn again when its
 * time is up. The loop is thus a chain of coroutines, with _cooldown holding the newest one.
 * Selling pays food and then ends the chain through ClearCard, which sets _cleared; that flag
 * makes a second sale worth nothing until another spawn resets it.
 */
#include "game/flow/WarriorDeckSlotController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataLimits.h"
#include "game/data/GameSounds.h"
#include "game/flow/GameManagerController.h"
#include "game/foundation/StringUtilities.h"

namespace {

// A paused cooldown looks again at this interval instead of every frame, so it may resume about a
// tenth of a second late.
constexpr float kPausedRecheckSeconds = 0.1f;

int TierSellFactor(WarriorTier tier) {
  switch (tier) {
    case WarriorTier::Common:
      return 1;
    case WarriorTier::Rare:
      return 3;
    case WarriorTier::Epic:
      return 6;
  }
  // Reached only by a value outside the three tiers, which then sells for 0 food.
  return 0;
}

}  // namespace

void WarriorDeckSlotController::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("warriorImage", warriorImage);
  visitor.Field("spawnCooldownFillBar", spawnCooldownFillBar);
  visitor.Field("warriorsSellPriceText", warriorsSellPriceText);
  visitor.Field("SellEffect", SellEffect);
  visitor.Field("SellEffectText", SellEffectText);
  visitor.Field("warriorsCount", warriorsCount);
  visitor.Field("WarriorTier", WarriorTier);
  visitor.Field("WarriorType", WarriorType);
}

void WarriorDeckSlotController::Methods(engine::MethodVisitor& visitor) {
  visitor.Method("Spawn", &WarriorDeckSlotController::Spawn);
  visitor.Method("SellWarriors", &WarriorDeckSlotController::SellWarriors);
}

std::string WarriorDeckSlotController::warriorID() const {
  return GameManagerController::GetWarriorId(WarriorTier, WarriorType);
}

void WarriorDeckSlotController::DoSpawn() {
  // From the cooldown's own last step this only marks it to finish, which it does right after.
  StopCoroutine(_cooldown);
  // A spawn puts a cleared card back to work, so it can be sold again.
  _cleared = false;
  if (GameManagerController* manager = GameManagerController::instance)
    manager->SpawnWarrior(warriorID(), warriorsCount);
  engine::SoundPlayer::PlayEffect(GameSounds::kDeckSlotSpawn);
  PunchCard();
  _cooldown = StartCoroutine(SpawnCooldown());
}

void WarriorDeckSlotController::Spawn() {
  DoSpawn();
}

void WarriorDeckSlotController::PunchCard() {
  if (!spawnCooldownFillBar) return;
  engine::Transform* card = spawnCooldownFillBar->transform()->parent();
  if (card == nullptr) return;
  // A punch still running goes on beside the new one.
  engine::Sequence punch = engine::Tweens::MakeSequence();
  punch.Append(engine::Tweens::Scale(card, 1.1f, 0.2f))
      .Append(engine::Tweens::Scale(card, 0.95f, 0.2f))
      .Append(engine::Tweens::Scale(card, 1.0f, 0.2f));
}

engine::Routine WarriorDeckSlotController::SpawnCooldown() {
  const GameManagerController* manager = GameManagerController::instance;
  const float cooldown = manager ? manager->warriorsData[warriorID()]["SpawnTime"].AsFloat() : 0.0f;
  // The negated comparison also catches NaN, which a plain "<= 0" test would let through; an
  // infinite time would never run out.
  if (!(cooldown > 0) || !std::isfinite(cooldown)) {
    // Spawn and cooldown would otherwise restart each other without end within one frame.
    engine::Log::Warning("{} has no positive SpawnTime; its deck slot spawns once.", warriorID());
    co_return;
  }
  float elapsed = 0;
  while (elapsed < cooldown) {
    // The continue skips the deltaTime step, so a paused stretch adds nothing to elapsed and the
    // fill stays where it was.
    if (GameManagerController::instance && GameManagerController::instance->isGamePaused) {
      co_await engine::WaitForSeconds(kPausedRecheckSeconds);
      continue;
    }
    elapsed += engine::Time::deltaTime();
    if (spawnCooldownFillBar) spawnCooldownFillBar->fillAmount = 1 - elapsed / cooldown;
    co_await engine::NextFrame();
  }
  DoSpawn();
}

int WarriorDeckSlotController::calculateWarriorSellFood() const {
  if (_cleared) return 0;
  const GameManagerController* manager = GameManagerController::instance;
  const int foodPerWarrior = manager ? manager->generalData["Gameplay"]["SellWarriorForFood"].AsInt() : 0;
  // 4 Rare warriors at 5 food each pay 4 x 3 x 5 = 60. The product is formed in 64 bits so that a
  // large count or price reaches the clamp below instead of overflowing int.
  const int64_t food = int64_t{warriorsCount} * TierSellFactor(WarriorTier) * foodPerWarrior;
  return static_cast<int>(std::clamp<int64_t>(food, 0, DataLimits::kMaxAmount));
}

void WarriorDeckSlotController::SellWarriors() {
  if (_cleared) return;  // sold or stopped already: there is nothing left to sell
  // Must be worked out before ClearCard, after which the result would be 0.
  const int food = calculateWarriorSellFood();
  if (GameManagerController* manager = GameManagerController::instance) manager->CollectFood(food, {});
  if (SellEffectText)
    SellEffectText->text = "+" + BrindlewoodGames::StringUtilities::intToVisualString(food, "n0");
  if (SellEffect) SellEffect->SetActive(true);
  ClearCard();
}

void WarriorDeckSlotController::ClearCard() {
  StopAllCoroutines();
  // The handle goes together with the routine it named, so a later DoSpawn has no old cooldown to
  // stop.
  _cooldown = {};
  _cleared = true;
  if (spawnCooldownFillBar) spawnCooldownFillBar->fillAmount = 0;
}
