#pragma once
// Scrolls a row of background tiles to the left while enabled. A tile that has passed x = -tileWidth comes
// back just right of the rightmost one, overlapping it by 1% of a tile so that no seam shows; the view is
// expected to be centred near x = 0 and each tile to be about as wide as the view.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Gameplay {

class RollingBackground : public engine::Component {
 public:
  static constexpr const char* kTypeName = "RollingBackground";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // The largest world x among the tiles, less 1% of a tile width.
  float GetRightmostTileX() const;

  std::vector<engine::Ref<engine::GameObject>> tiles;  // each with a sprite renderer, side by side
  float speed = 2;                                     // world units per second

 private:
  float tileWidth = 0;  // world width of one tile, from the first tile's sprite bounds
};

}  // namespace Gameplay
