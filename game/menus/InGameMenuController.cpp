/*
 * Runs the wave label, its fill bar and the pause controls of the in-game screen. The wave part is
 * driven through the WaveDisplay calls; SetAllWaves only stores the total, so it has to come
 * before UpdateWaveText for a new total to appear. The pause button and the Space key open the
 * pause screen by the same method, while closing it by key goes through that screen's own
 * controller.
 */
#include "game/menus/InGameMenuController.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameFlow.h"
#include "game/menus/PauseMenuPopUpController.h"

void InGameMenuController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("PauseMenuPopUpHolder", PauseMenuPopUpHolder);
  visitor.Field("mainMenuHolder", mainMenuHolder);
  visitor.Field("gameOverPopUpHolder", gameOverPopUpHolder);
  visitor.Field("waveText", waveText);
  visitor.Field("waveFillBar", waveFillBar);
  visitor.Field("waveTextAnimator", waveTextAnimator);
  visitor.Field("allWaves", allWaves);
  visitor.Field("gameSpeedButtonPrefab", gameSpeedButtonPrefab);
}

void InGameMenuController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("PauseButtonClicked", &InGameMenuController::PauseButtonClicked);
}

void InGameMenuController::Awake() {
  if (gameSpeedButtonPrefab.empty()) return;
  const auto speedButton = engine::Resources::LoadTemplate(gameSpeedButtonPrefab);
  if (!speedButton) {
    engine::Log::Warning("InGameMenuController: no game speed control template at {}", gameSpeedButtonPrefab);
    return;
  }
  // Sibling indexes can be compared only under one parent, so the control is moved only when the
  // pause holder is a direct child of this screen. Otherwise it stays where Instantiate put it.
  engine::GameObject* control = engine::Instantiate(*speedButton, transform());
  // Below the pause screen, which must cover it like every other control.
  if (control != nullptr && PauseMenuPopUpHolder &&
      PauseMenuPopUpHolder->transform()->parent() == transform())
    control->transform()->SetSiblingIndex(PauseMenuPopUpHolder->transform()->GetSiblingIndex());
}

void InGameMenuController::Start() {
  ResetWaveText();
}

void InGameMenuController::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) PauseKeyPressed();
}

void InGameMenuController::OnDisable() {
  if (PauseMenuPopUpHolder) PauseMenuPopUpHolder->SetActive(false);
}

void InGameMenuController::ResetWaveText() {
  // UpdateWaveText turns this object back on at once, so a reset ends with the label showing wave
  // 1 and its entrance replaying.
  if (waveTextAnimator) waveTextAnimator->gameObject()->SetActive(false);
  UpdateWaveText(1);
  if (waveFillBar) waveFillBar->fillAmount = 0;
}

void InGameMenuController::UpdateWaveText(int waveNumber) {
  // Wave 3 with allWaves at 10 reads "Wave 3/10". The text is written before the animator is
  // checked, so it also updates on a screen that has none.
  if (waveText) waveText->text = fmt::format("Wave {}/{}", waveNumber, allWaves);
  if (!waveTextAnimator) return;
  waveTextAnimator->gameObject()->SetActive(true);
  // Re-enabling replays the entrance; playing the current state again restarts a flag-held pose too.
  waveTextAnimator->SetEnabled(false);
  waveTextAnimator->SetEnabled(true);
  // An empty name means there is no state to restart, so the re-enable above has to do.
  const std::string& state = waveTextAnimator->currentStateName();
  if (!state.empty()) waveTextAnimator->Play(state, 0);
}

// Null when no bar is set, so callers must test the result.
engine::Image* InGameMenuController::WaveFillBar() {
  return waveFillBar.Get();
}

void InGameMenuController::PauseButtonClicked() {
  if (GameFlow* flow = GameFlow::Current()) flow->PauseGame();
  if (PauseMenuPopUpHolder) PauseMenuPopUpHolder->SetActive(true);
}

void InGameMenuController::PauseKeyPressed() {
  // Counts a holder as showing only if its parents are active too; an unset reference counts as
  // not showing.
  const auto shows = [](const engine::Ref<engine::GameObject>& holder) {
    return holder && holder->activeInHierarchy();
  };
  // Tested before the pause screen, so under either of these Space neither opens nor closes it.
  if (shows(mainMenuHolder) || shows(gameOverPopUpHolder)) return;
  if (!shows(PauseMenuPopUpHolder)) {
    PauseButtonClicked();
    return;
  }
  // The check above proved the holder is set. Going through Resume, not just hiding the object,
  // makes the key do what the screen's own button does.
  if (auto* pauseScreen = PauseMenuPopUpHolder->GetComponent<PauseMenuPopUpController>())
    pauseScreen->ResumeButtonClicked();
}
