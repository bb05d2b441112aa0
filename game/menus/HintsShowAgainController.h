#pragma once
// The settings row that brings the first-run hints back: its button clears what has been seen, and its
// label says whether any tip is still to come.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class HintsShowAgainController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "HintsShowAgainController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // "ShowAgainClicked"
  void Awake() override;                                  // listens to the button
  void OnEnable() override;                               // shows the stored state

  void ShowAgainClicked();

  engine::Ref<engine::Button> showAgainButton;
  engine::Ref<engine::Text> stateText;  // "All seen" or "On"

 private:
  void ShowState();
};
