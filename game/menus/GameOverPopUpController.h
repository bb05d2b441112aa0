#pragma once
// The game-over screen: shows the run's coins and, on collect, adds them to the balance and returns to the
// main menu.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class GameOverPopUpController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "GameOverPopUpController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;

  void ShowGameOverPopUp();
  void CollectCoinsClicked();

  engine::Ref<engine::Text> gameplayCoinsText;
};
