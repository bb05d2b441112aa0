/*
 * Links a settings button to FirstRunHintsController and shows in a label whether all hints have
 * been seen. The component holds no state of its own: ShowState asks AllSeen when the row is
 * enabled and after a press, so the label does not follow changes made in between.
 */
#include "game/menus/HintsShowAgainController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/MethodVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/FirstRunHintsController.h"

void HintsShowAgainController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("showAgainButton", showAgainButton);
  visitor.Field("stateText", stateText);
}

void HintsShowAgainController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("ShowAgainClicked", &HintsShowAgainController::ShowAgainClicked);
}

void HintsShowAgainController::Awake() {
  // The button is optional; without it, ShowAgainClicked can still be reached by its registered
  // name.
  if (!showAgainButton) return;
  showAgainButton->onClick.AddListener([self = engine::Ref(this)] {
    if (self) self->ShowAgainClicked();
  });
}

void HintsShowAgainController::OnEnable() {
  ShowState();
}

void HintsShowAgainController::ShowAgainClicked() {
  FirstRunHintsController::ShowAgain();
  // Must follow the reset, or the label would keep its old text until the row is next enabled.
  ShowState();
}

void HintsShowAgainController::ShowState() {
  if (stateText) stateText->text = FirstRunHintsController::AllSeen() ? "All seen" : "On";
}
