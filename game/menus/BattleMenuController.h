#pragma once
// The main-menu panel a run starts from: shows the current difficulty (waiting for the game manager's
// start-up when enabled early) and forwards its controls to the run.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

class BattleMenuController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BattleMenuController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;
  void OnEnable() override;  // the label is refreshed each time the panel opens, not while it stays open

  void OnPlayClicked();
  void StartBattleClicked();
  void ResetGameClicked();

  engine::Ref<engine::Text> difficultyText;

 private:
  // Tests again at the end of every frame until the run has loaded its data, then sets the label.
  engine::Routine WaitForGameManager();
  static bool IsGameManagerReady();
  // EASY, MEDIUM or HARD for levels 1 to 3; any other level keeps the previous text.
  void SetDifficultyText();
};
