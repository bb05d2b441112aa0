/*
 * Fills the coin label from the current game flow and turns the pop-up on; collecting pays the
 * coins through the flow and turns it off again. The payout reads the amount from GameFlow, not
 * from the label, so the abbreviated text has no effect on it. Without a current flow the pop-up
 * still opens and closes.
 */
#include "game/menus/GameOverPopUpController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"
#include "engine/ui/Text.h"
#include "game/data/GameFlow.h"
#include "game/foundation/StringUtilities.h"

void GameOverPopUpController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("gameplayCoinsText", gameplayCoinsText);
}

void GameOverPopUpController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("ShowGameOverPopUp", &GameOverPopUpController::ShowGameOverPopUp);
  visitor.Method("CollectCoinsClicked", &GameOverPopUpController::CollectCoinsClicked);
}

void GameOverPopUpController::ShowGameOverPopUp() {
  const GameFlow* flow = GameFlow::Current();
  if (flow != nullptr && gameplayCoinsText) {
    gameplayCoinsText->text =
        BrindlewoodGames::StringUtilities::longToVisualStringAbbreviated(flow->CurrentGameplayCoins());
  }
  gameObject()->SetActive(true);
}

void GameOverPopUpController::CollectCoinsClicked() {
  if (GameFlow* flow = GameFlow::Current()) {
    // The payout must come before the reset below, or CollectCoins would be handed 0.
    flow->CollectCoins(flow->CurrentGameplayCoins());
    flow->SetCurrentGameplayCoins(0);
    flow->ReturnToMainMenu();
  }
  gameObject()->SetActive(false);
}
