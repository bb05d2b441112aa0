#pragma once
// The run's coins on the in-game top bar, refreshed every frame once the run has loaded its data.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menus/CoinsLabel.h"

namespace engine {
class Text;
}

class UpperBarInGameController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "UpperBarInGameController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Update() override;

  engine::Ref<engine::Text> currentCoinsText;

 private:
  CoinsLabel _label;
};
