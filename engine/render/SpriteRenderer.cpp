/*
 * Resolves the sprite lazily and turns the transform into either a world-space box or one textured
 * quad. Both bounds() and Draw() go through sprite(), so whichever runs first after a path change
 * does the loading, and the mutable fields remember the outcome. Draw() splits the transform's
 * matrix into position, size, angle and flip, because the backend takes those and not a matrix.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"

namespace engine {

void SpriteRenderer::Fields(FieldVisitor& visitor) {
  Renderer::Fields(visitor);
  visitor.Field("sprite", spritePath);
  visitor.Field("color", color);
  visitor.Field("sortingOrder", sortingOrder);
  visitor.Field("flipX", flipX);
  visitor.Field("flipY", flipY);
  visitor.Field("size", size);
}

const Sprite* SpriteRenderer::sprite() const {
  // A sprite given directly (SetSprite) has no path and no variant.
  const bool variantChanged =
      !spritePath.empty() && _loadedVariantRevision != Resources::SpriteVariantRevision();
  if (spritePath != _loadedPath || variantChanged) {
    // Recorded before the load, so a path that fails is not tried again on each call, only when
    // the path or the variant revision changes.
    _loadedPath = spritePath;
    _loadedVariantRevision = Resources::SpriteVariantRevision();
    _sprite.reset();
    if (!spritePath.empty()) {
      // An SVG is drawn at the pixels its world size needs at the default 100 pixels per unit.
      const int sizeHint = Mathf::CeilToInt(std::max(size.x, size.y) * 100);
      // The longer side decides the hint: a size of 2 × 0.5 units asks for 200 pixels.
      _sprite = Resources::LoadSprite(spritePath, sizeHint);
    }
  }
  return _sprite && _sprite->texture ? &*_sprite : nullptr;
}

void SpriteRenderer::SetSprite(Sprite sprite) {
  spritePath.clear();
  // Both paths end up empty and so equal; otherwise sprite() would see a change and reset the
  // sprite given here.
  _loadedPath.clear();
  _sprite = std::move(sprite);
}

Vec2 SpriteRenderer::LocalSize(Vec2& pivot) const {
  if (const Sprite* loaded = sprite()) {
    pivot = loaded->pivot;
    return loaded->worldSize();
  }
  pivot = {0.5f, 0.5f};
  return size;
}

Bounds SpriteRenderer::bounds() const {
  Vec2 pivot;
  const Vec2 extent = LocalSize(pivot);
  // Corners relative to the pivot, which is the local origin: extent 2 × 1 with a centred pivot
  // runs from (-1, -0.5) to (1, 0.5).
  const Vec2 low{-pivot.x * extent.x, -pivot.y * extent.y};
  const Vec2 high = low + extent;
  const Affine2D toWorld = transform()->LocalToWorld();
  Vec2 min = toWorld.Apply(low), max = min;
  // All four corners count, since a turn can make any of them the outermost: a 2 × 1 quad turned
  // by 90 degrees needs a 1 × 2 box.
  for (Vec2 corner : {Vec2{high.x, low.y}, Vec2{low.x, high.y}, high}) {
    const Vec2 p = toWorld.Apply(corner);
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  const Vec2 centre = (min + max) / 2;
  return {Vec3(centre.x, centre.y, transform()->position().z), Vec3((max - min) / 2)};
}

void SpriteRenderer::Draw(RenderBackend& backend, const Camera& camera) const {
  const Sprite* drawn = sprite();
  if (drawn == nullptr) return;
  const Affine2D toWorld = transform()->LocalToWorld();
  // The lengths of the transformed axes give the scale whatever the rotation: a = 0, b = 2 is a
  // scale of 2 turned by 90 degrees.
  const float scaleX = std::hypot(toWorld.a, toWorld.b);
  const float scaleY = std::hypot(toWorld.c, toWorld.d);
  // A mirroring scale is a turn plus a vertical flip; the pivot flips with the image so it stays put.
  const bool mirrored = toWorld.a * toWorld.d - toWorld.b * toWorld.c < 0;
  const float pixelsPerUnit = camera.pixelsPerUnit();
  const Vec2 worldSize = drawn->worldSize();

  QuadPlacement placement;
  placement.position = camera.WorldToScreenPoint(Vec3(toWorld.tx, toWorld.ty, 0)).xy();
  placement.size = {worldSize.x * scaleX * pixelsPerUnit, worldSize.y * scaleY * pixelsPerUnit};
  placement.pivot = mirrored ? Vec2{drawn->pivot.x, 1 - drawn->pivot.y} : drawn->pivot;
  placement.degrees = std::atan2(toWorld.b, toWorld.a) * Mathf::Rad2Deg;
  placement.color = color;
  placement.flipX = flipX;
  // Two vertical flips cancel out, hence the comparison. With a = -1, d = 1 the angle is 180
  // degrees, and the added vertical flip leaves just the horizontal mirroring.
  placement.flipY = flipY != mirrored;
  backend.DrawTexture(*drawn->texture, drawn->rect, placement);
}

}  // namespace engine
