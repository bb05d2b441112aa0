/*
 * Start measures one tile, and Update steps the tiles one after another against their own right
 * axis, wrapping each as soon as it passes the limit. The first tile's width stands for all of
 * them.
 */
#include "game/presentation/RollingBackground.h"

#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Gameplay {

void RollingBackground::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("tiles", tiles);
  visitor.Field("speed", speed);
}

void RollingBackground::Start() {
  if (tiles.empty()) {
    engine::Log::Error("No tiles assigned to the RollingBackground script.");
    return;
  }
  const engine::GameObject* first = tiles.front().Get();
  const engine::SpriteRenderer* renderer =
      first != nullptr ? first->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (renderer == nullptr) {
    engine::Log::Warning("The first tile of the RollingBackground has no sprite renderer.");
    return;
  }
  tileWidth = renderer->bounds().size().x;
}

void RollingBackground::Update() {
  const float step = speed * engine::Time::deltaTime();
  for (const engine::Ref<engine::GameObject>& tile : tiles) {
    engine::Transform* at = tile ? tile->transform() : nullptr;
    if (at == nullptr) continue;
    at->SetPosition(at->position() - at->right() * step);
    engine::Vec3 position = at->position();
    if (position.x < -tileWidth) {
      // With width 20, a tile at -20.1 and the rightmost at -0.1, it lands at -0.1 - 0.2 + 20 =
      // 19.7. The rightmost may not have taken this frame's step yet, so the 1% overlap must
      // exceed one step to keep the seam closed.
      position.x = GetRightmostTileX() + tileWidth;
      at->SetPosition(position);
    }
  }
}

float RollingBackground::GetRightmostTileX() const {
  // Starting from the lowest float lets tiles at negative x count too.
  float rightmost = std::numeric_limits<float>::lowest();
  for (const engine::Ref<engine::GameObject>& tile : tiles) {
    if (tile) rightmost = std::max(rightmost, tile->transform()->position().x);
  }
  return rightmost - 0.01f * tileWidth;
}

}  // namespace Gameplay
