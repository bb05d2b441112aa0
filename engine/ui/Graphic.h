#pragma once
// Something drawn in a user-interface rectangle (an Image, a Text). With raycastTarget it also catches the
// pointer: the EventSystem hits graphics, never bare rectangles.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  static constexpr const char* kTypeName = "Graphic";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;  // null when the object has a plain Transform
};

}  // namespace engine
