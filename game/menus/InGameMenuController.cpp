#include "game/menus/InGameMenuController.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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

void InGameMenuController::Start() {}

void InGameMenuController::ResetWaveText() {}

void InGameMenuController::UpdateWaveText(int /*waveNumber*/) {}

engine::Image* InGameMenuController::WaveFillBar() {
  return waveFillBar.Get();
}

void InGameMenuController::PauseButtonClicked() {}
