#pragma once
// Draws a sprite at its transform. The sprite is named by resource path in the "sprite" field and loaded on
// first use after the path changes, or set directly from code. Without a sprite it still has a size
// (`size`), so bounds are known in headless runs and for images that failed to load.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;
class RenderBackend;

class SpriteRenderer : public Renderer {
 public:
  static constexpr const char* kTypeName = "SpriteRenderer";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  std::string spritePath;  // resource path, field "sprite"
  Color color = Color::White();
  int sortingOrder = 0;  // higher draws on top; ties go to hierarchy order
  bool flipX = false;
  bool flipY = false;
  Vec2 size{1, 1};  // world units: the box an SVG is drawn into, and the size when there is no sprite

  // The sprite to draw, loading `spritePath` if it changed; null when there is none or it failed to load.
  const Sprite* sprite() const;
  // Uses a sprite made in code; `spritePath` is cleared so that it is not loaded over it.
  void SetSprite(Sprite sprite);

  // World-space box around the drawn quad, rotation and scale of the hierarchy included.
  Bounds bounds() const override;
  void Draw(RenderBackend& backend, const Camera& camera) const;

 private:
  Vec2 LocalSize(Vec2& pivot) const;

  mutable std::optional<Sprite> _sprite;
  mutable std::string _loadedPath;         // the path `_sprite` came from (or failed to come from)
  mutable int _loadedVariantRevision = 0;  // Resources::SpriteVariantRevision when it was loaded
};

}  // namespace engine
