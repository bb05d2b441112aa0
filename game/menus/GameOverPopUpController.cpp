#include "game/menus/GameOverPopUpController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/MethodVisitor.h"
#include "engine/ui/Text.h"

void GameOverPopUpController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("gameplayCoinsText", gameplayCoinsText);
}

void GameOverPopUpController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("ShowGameOverPopUp", &GameOverPopUpController::ShowGameOverPopUp);
  visitor.Method("CollectCoinsClicked", &GameOverPopUpController::CollectCoinsClicked);
}

void GameOverPopUpController::ShowGameOverPopUp() {}

void GameOverPopUpController::CollectCoinsClicked() {}
