/*
 * Steps the game speed on each press and keeps the label in line with it. The speed itself lives
 * in GlobalVars and is changed through GameSettings; the component remembers only the value last
 * shown, which Update compares with the current one to avoid rewriting the text every frame.
 */
#include "game/menus/GameSpeedButton.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/GlobalVars.h"

using BrindlewoodGames::GameSettings;
using BrindlewoodGames::GlobalVars;

namespace {

// Snaps the raw time scale to an offered speed, since the callers compare the result with exact
// equality.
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
  // The listener tests its reference first, so a press after this component has gone does nothing.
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
  const auto& speeds = GameSettings::kGameSpeeds;
  const auto at = std::find(speeds.begin(), speeds.end(), CurrentSpeed());
  // With speeds 1, 2 and 3, 1 steps to 2 and 3 wraps to 1. A speed missing from the list also
  // leads to the first.
  const auto next = (at == speeds.end() || at + 1 == speeds.end()) ? speeds.begin() : at + 1;
  GameSettings::SetGameSpeed(*next);
  RefreshLabel();
}

void GameSpeedButton::RefreshLabel() {
  _shownSpeed = CurrentSpeed();
  if (speedText) speedText->text = fmt::format("{}\u00D7", static_cast<int>(_shownSpeed));
}
