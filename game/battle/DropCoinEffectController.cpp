/*
 * Plays a drop's whole life as a chain in which each stage starts the next: Start launches the
 * hop, its completion starts a coroutine that waits, and the coroutine either launches the flight
 * to the counter or destroys the object. The stages share nothing but the object's transform and
 * the tuning fields.
 */
#include "game/battle/DropCoinEffectController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameFlow.h"

namespace {

// One warning per run of the program is enough: every drop of a scene without a counter would repeat it.
bool missingCounterReported = false;
const engine::StaticResets::Registrar kReset{[] { missingCounterReported = false; }};

// Null stands both for no current flow and for a flow without a counter, so the caller needs a
// single check.
engine::Transform* CoinCounter() {
  const GameFlow* flow = GameFlow::Current();
  return flow != nullptr ? flow->CoinsTarget() : nullptr;
}

}  // namespace

void DropCoinEffectController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("dropDuration", dropDuration);
  visitor.Field("randomXRange", randomXRange);
  visitor.Field("jumpPower", jumpPower);
  visitor.Field("numJumps", numJumps);
  visitor.Field("waitTime", waitTime);
  visitor.Field("moveToCornerDuration", moveToCornerDuration);
}

void DropCoinEffectController::Start() {
  // Only x is displaced: from x = 5 with a range of 1 the drop lands between 4 and 6, at its
  // starting height.
  const engine::Vec3 landing =
      transform()->position() + engine::Vec3{engine::Random::Range(-randomXRange, randomXRange), 0, 0};
  engine::Tweens::Jump(transform(), landing, jumpPower, numJumps, dropDuration, false)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([this] { StartCoroutine(WaitAndFlyToCounter()); });
}

engine::Routine DropCoinEffectController::WaitAndFlyToCounter() {
  co_await engine::WaitForSeconds(waitTime);
  // Read only now: the counter may have moved while the drop lay on the ground.
  engine::Transform* counter = CoinCounter();
  if (counter == nullptr) {
    if (!missingCounterReported) {
      engine::Log::Warning(
          "DropCoinEffectController: no coin counter to fly to; drops vanish where they land");
      missingCounterReported = true;
    }
    Vanish();
    co_return;
  }
  // The counter's position is read once, as the flight begins; a counter that moves during the
  // flight is not followed.
  engine::Tweens::Move(transform(), counter->position(), moveToCornerDuration)
      .SetEase(engine::Ease::InOutQuad)
      .OnComplete([this] { Vanish(); });
}

void DropCoinEffectController::Vanish() {
  scene().Destroy(gameObject());
}
