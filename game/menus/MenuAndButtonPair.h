#pragma once
// One main-menu screen and the tab that opens it, as the scene pairs them.
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class MainMenuSimpleButtonController;

struct MenuAndButtonPair {
  engine::Ref<engine::GameObject> menuObject;  // carries the canvas group whose alpha is faded
  engine::Ref<MainMenuSimpleButtonController> button;
  bool isDefaultActive = false;  // open at start-up

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("menuObject", menuObject);
    visitor.Field("button", button);
    visitor.Field("isDefaultActive", isDefaultActive);
  }
};
