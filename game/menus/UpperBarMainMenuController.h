#pragma once
// The coin balance on the main-menu top bar, refreshed every frame once the run has loaded its data.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menus/CoinsLabel.h"

namespace engine {
class Text;
}

class UpperBarMainMenuController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "UpperBarMainMenuController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Update() override;

  engine::Ref<engine::Text> currentCoinsText;

 private:
  CoinsLabel _label;
};
