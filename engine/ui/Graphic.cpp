/*
 * Hands a graphic's own settings to the field visitor after the component's, and finds its
 * rectangle by a checked cast.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("color", color);
  visitor.Field("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

}  // namespace engine
