#pragma once
// Puts the pointer to work in its scene: waking adds the InputSystem and the EventSystem, so a scene file
// that has an object carrying this gets clickable and draggable UI.
#include "engine/core/Component.h"

class UiInput : public engine::Component {
 public:
  static constexpr const char* kTypeName = "UiInput";
  const char* TypeName() const override { return kTypeName; }
  void Awake() override;
};
