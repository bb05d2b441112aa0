#include "game/menus/PauseMenuPopUpController.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"
#include "game/data/GameFlow.h"

void PauseMenuPopUpController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("ResumeButtonClicked", &PauseMenuPopUpController::ResumeButtonClicked);
  visitor.Method("SurrenderButtonClicked", &PauseMenuPopUpController::SurrenderButtonClicked);
}

void PauseMenuPopUpController::ResumeButtonClicked() {
  if (GameFlow* flow = GameFlow::Current()) flow->ResumeGame();
  gameObject()->SetActive(false);
}

void PauseMenuPopUpController::SurrenderButtonClicked() {
  // The run decides: mission failed and the end at once while the run is on, nothing once it has ended.
  if (GameFlow* flow = GameFlow::Current()) flow->Surrender();
  gameObject()->SetActive(false);
}
