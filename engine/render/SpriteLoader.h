#pragma once
// Loads PNG and SVG images by resource path ("Sprites/Icons/sword" finds "sword.png" or "sword.svg") through
// Resources, so every path stays inside the assets root. SVGs are drawn at the size asked for; loaded
// textures are cached by path and size until ClearCache.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteLoader {
 public:
  // The largest SVG side drawn; bigger hints are reduced to it (a data typo must not exhaust memory).
  static constexpr int kMaxSvgSize = 4096;

  // `sizeHint` (pixels) is the box an SVG is fitted into, keeping its aspect; 0 draws it at its own size.
  // PNGs ignore it. Null, with a warning, when the resource is missing or not a PNG or SVG image.
  static std::shared_ptr<Texture> LoadTexture(std::string_view path, int sizeHint = 0);
  // The whole image as a sprite at 100 pixels per unit, pivot at the centre.
  static std::optional<Sprite> LoadSprite(std::string_view path, int sizeHint = 0);
  static void ClearCache();
};

}  // namespace engine
