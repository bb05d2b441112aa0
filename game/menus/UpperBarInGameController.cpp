/*
 * Passes the run's coin count to the label helper on every update, provided that a game flow
 * exists, its data has loaded and the text reference is set.
 */
#include "game/menus/UpperBarInGameController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/data/GameFlow.h"

void UpperBarInGameController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("currentCoinsText", currentCoinsText);
}

void UpperBarInGameController::Update() {
  const GameFlow* flow = GameFlow::Current();
  // Before start-up has finished the label keeps the scene's text.
  if (flow == nullptr || !flow->IsDataLoaded() || !currentCoinsText) return;
  _label.Show(*currentCoinsText, flow->CurrentGameplayCoins());
}
