/*
 * Exposes an image's settings to a field visitor and drops the resolved picture whenever the
 * sprite path is set.
 */
#include "engine/ui/Image.h"

#include <utility>

#include "engine/core/FieldVisitor.h"

namespace engine {

void Image::Fields(FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  std::string sprite = _sprite;
  visitor.Field("sprite", sprite);
  // Setting only on a real change keeps the resolved picture when a visitor merely reads the
  // fields.
  if (sprite != _sprite) SetSprite(std::move(sprite));
  visitor.Field("imageType", type);  // "type" names the component in templates
  visitor.Field("fillMethod", fillMethod);
  visitor.Field("fillOrigin", fillOrigin);
  visitor.Field("fillAmount", fillAmount);
  visitor.Field("fillClockwise", fillClockwise);
  visitor.Field("preserveAspect", preserveAspect);
}

void Image::SetSprite(std::string resourcePath) {
  _sprite = std::move(resourcePath);
  _resolvedSprite = nullptr;
}

}  // namespace engine
