#include "game/menus/GameSpeedButton.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/GlobalVars.h"

using BrindlewoodGames::GameSettings;
using BrindlewoodGames::GlobalVars;

namespace {

float CurrentSpeed() {
  return GameSettings::NearestGameSpeed(GlobalVars::gameSpeedTimeScale);
}

}  // namespace

void GameSpeedButton::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("speedText", speedText);
}

void GameSpeedButton::Awake() {
  auto* button = gameObject()->GetComponent<engine::Button>();
  if (button == nullptr) return;
  button->onClick.AddListener([self = engine::Ref(this)] {
    if (self) self->GameSpeedButtonClicked();
  });
}

void GameSpeedButton::OnEnable() {
  RefreshLabel();
}

void GameSpeedButton::Update() {
  if (CurrentSpeed() != _shownSpeed) RefreshLabel();
}

void GameSpeedButton::GameSpeedButtonClicked() {
  GameSettings::StepGameSpeed(1);
  RefreshLabel();
}

void GameSpeedButton::RefreshLabel() {
  _shownSpeed = CurrentSpeed();
  if (speedText) speedText->text = GameSettings::GameSpeedLabel(_shownSpeed);
}
