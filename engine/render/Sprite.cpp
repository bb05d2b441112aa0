/*
 * Builds a sprite that covers a whole texture, reading the texture's size before the pointer is
 * moved into the sprite.
 */
#include "engine/render/Sprite.h"

#include <utility>

namespace engine {

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  Sprite sprite;
  if (texture)
    sprite.rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  sprite.texture = std::move(texture);
  sprite.pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

}  // namespace engine
