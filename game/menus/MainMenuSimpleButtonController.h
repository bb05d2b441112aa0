#pragma once
// A main-menu tab: shows its active look while its screen is open, and asks the main menu to switch when
// pressed (wire the tab's Button to "MainMenuSimpleButtonController.Clicked").
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class MainMenuSimpleButtonController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "MainMenuSimpleButtonController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // "Clicked"

  // activeObject on and inactiveObject off when isActive, the other way round otherwise.
  void Activate(bool isActive);
  // Switches the main menu (MainMenuSimpleController::instance) to this tab's screen.
  void Clicked();

  engine::Ref<engine::GameObject> activeObject;    // the tab's look while its screen is open
  engine::Ref<engine::GameObject> inactiveObject;  // and while it is closed
};
