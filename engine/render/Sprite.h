#pragma once
// A region of a texture placed in the world: `rect` in texture pixels (origin at the image's lower-left
// corner, y up), `pivot` the point the transform's position sits on (0..1 from the lower-left corner), and
// `pixelsPerUnit` how many texture pixels make one world unit.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  // The whole texture, pivot at the centre; an empty sprite when `texture` is null.
  static Sprite FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);
  Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace engine
