#pragma once
// Scrolls its children (a row of equally wide tiles) to the left at `speed`; a tile that leaves the row's
// left end moves to its right end, so the row never runs out.
#include "engine/core/Component.h"

class ScrollingTiles : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ScrollingTiles";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Update() override;

  float speed = 1;      // world units per second
  float tileWidth = 1;  // world units between neighbouring tiles
};
