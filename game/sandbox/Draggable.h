#pragma once
// Lets the pointer drag its user-interface rectangle: the rectangle follows the pointer's movement in its
// parent's space, so it stays under the finger whatever the canvas scale.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

class Draggable : public engine::Component, public engine::IDragHandler {
 public:
  static constexpr const char* kTypeName = "Draggable";
  const char* TypeName() const override { return kTypeName; }

  void OnDrag(engine::PointerEventData& eventData) override;
};
