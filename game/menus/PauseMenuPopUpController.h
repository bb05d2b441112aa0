#pragma once
// The pause screen: resume the run, or give it up. Sits on the pause screen's root.
#include "engine/core/Component.h"

class PauseMenuPopUpController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "PauseMenuPopUpController";
  const char* TypeName() const override { return kTypeName; }
  void Methods(engine::MethodVisitor& visitor) override;

  void ResumeButtonClicked();
  // Reports the mission failed and ends the run at once; the pause flag stays set until the main menu.
  void SurrenderButtonClicked();
};
