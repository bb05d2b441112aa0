/*
 * Passes the battle menu's button clicks to the current GameFlow and shows the difficulty's name
 * in capitals. On enabling, the label is written at once if the flow exists and has loaded its
 * data; otherwise a coroutine checks at the end of each frame and writes it when that holds.
 * Clicks do nothing while there is no flow.
 */
#include "game/menus/BattleMenuController.h"

#include <cctype>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/MethodVisitor.h"
#include "engine/ui/Text.h"
#include "game/Types.h"
#include "game/data/GameFlow.h"

void BattleMenuController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("difficultyText", difficultyText);
}

void BattleMenuController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("OnPlayClicked", &BattleMenuController::OnPlayClicked);
  visitor.Method("StartBattleClicked", &BattleMenuController::StartBattleClicked);
  visitor.Method("ResetGameClicked", &BattleMenuController::ResetGameClicked);
}

void BattleMenuController::OnEnable() {
  if (IsGameManagerReady()) {
    SetDifficultyText();
  } else {
    StartCoroutine(WaitForGameManager());
  }
}

void BattleMenuController::OnPlayClicked() {
  if (GameFlow* flow = GameFlow::Current()) flow->PlayGameClicked();
}

void BattleMenuController::StartBattleClicked() {
  if (GameFlow* flow = GameFlow::Current()) flow->StartBattleClicked();
}

void BattleMenuController::ResetGameClicked() {
  if (GameFlow* flow = GameFlow::Current()) flow->ResetGameClicked();
}

engine::Routine BattleMenuController::WaitForGameManager() {
  // Waits before the first check because OnEnable has just found the flow not ready.
  do {
    co_await engine::WaitForEndOfFrame();
  } while (!IsGameManagerReady());
  SetDifficultyText();
}

bool BattleMenuController::IsGameManagerReady() {
  const GameFlow* flow = GameFlow::Current();
  return flow != nullptr && flow->IsDataLoaded();
}

// Call only after IsGameManagerReady has returned true, as both callers do: the flow is used here
// without a null check.
void BattleMenuController::SetDifficultyText() {
  // The level is one above the enumerator's value, so level 1 looks up value 0. A value without a
  // name leaves the text unchanged.
  const std::string_view name =
      ToString(static_cast<DifficultyInGame>(GameFlow::Current()->CurrentDifficultyLevel() - 1));
  if (name.empty() || !difficultyText) return;
  std::string label(name);
  for (char& letter : label) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  difficultyText->text = label;
}
