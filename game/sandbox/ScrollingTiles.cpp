/*
 * Moves each child left by the same step and wraps it by whole row widths, which keeps the spacing
 * between tiles.
 */
#include "game/sandbox/ScrollingTiles.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ScrollingTiles::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("speed", speed);
  visitor.Field("tileWidth", tileWidth);
}

void ScrollingTiles::Update() {
  const auto& tiles = transform()->children();
  if (tiles.empty() || tileWidth <= 0) return;
  const float rowWidth = tileWidth * static_cast<float>(tiles.size());
  // The row spans [-rowWidth / 2, rowWidth / 2) around this object.
  const float leftEnd = -rowWidth / 2 - tileWidth / 2;
  // Four tiles of width 1 give a left end of -2.5, so a tile at -2.6 moves to 1.4. The wrap
  // repeats, since one long frame may carry a tile past several row widths.
  for (engine::Transform* tile : tiles) {
    engine::Vec3 position = tile->localPosition();
    position.x -= speed * engine::Time::deltaTime();
    while (position.x < leftEnd) position.x += rowWidth;
    tile->SetLocalPosition(position);
  }
}
