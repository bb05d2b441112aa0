#include "game/menus/InGameMenuController.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameFlow.h"

void InGameMenuController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("PauseMenuPopUpHolder", PauseMenuPopUpHolder);
  visitor.Field("waveText", waveText);
  visitor.Field("waveFillBar", waveFillBar);
  visitor.Field("waveTextAnimator", waveTextAnimator);
  visitor.Field("allWaves", allWaves);
}

void InGameMenuController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("PauseButtonClicked", &InGameMenuController::PauseButtonClicked);
}

void InGameMenuController::Start() {
  ResetWaveText();
}

void InGameMenuController::ResetWaveText() {
  if (waveTextAnimator) waveTextAnimator->gameObject()->SetActive(false);
  UpdateWaveText(1);
  if (waveFillBar) waveFillBar->fillAmount = 0;
}

void InGameMenuController::UpdateWaveText(int waveNumber) {
  if (waveText) waveText->text = fmt::format("Wave {}/{}", waveNumber, allWaves);
  if (!waveTextAnimator) return;
  waveTextAnimator->gameObject()->SetActive(true);
  // Re-enabling replays the entrance; playing the current state again restarts a flag-held pose too.
  waveTextAnimator->SetEnabled(false);
  waveTextAnimator->SetEnabled(true);
  const std::string& state = waveTextAnimator->currentStateName();
  if (!state.empty()) waveTextAnimator->Play(state, 0);
}

engine::Image* InGameMenuController::WaveFillBar() {
  return waveFillBar.Get();
}

void InGameMenuController::PauseButtonClicked() {
  if (GameFlow* flow = GameFlow::Current()) flow->PauseGame();
  if (PauseMenuPopUpHolder) PauseMenuPopUpHolder->SetActive(true);
}
