#pragma once
// The HUD's game speed control: each press steps 1x, 2x, 3x and round again. It is the settings screen's
// game speed, so a press applies and stores the speed at once, and the label follows whichever of the two
// changed it last.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class GameSpeedButton : public engine::Component {
 public:
  static constexpr const char* kTypeName = "GameSpeedButton";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;  // binds the Button on the same object
  void OnEnable() override;
  void Update() override;  // the label follows a speed set elsewhere

  void GameSpeedButtonClicked();

  engine::Ref<engine::Text> speedText;

 private:
  void RefreshLabel();

  float _shownSpeed = 0;  // the speed the label shows; 0 before the first refresh
};
