#pragma once
// Keeps a rectangle inset from its parent's edges by `inset` canvas units on each side, but never by less
// than half of `minimumGapPixels` screen pixels: two neighbours (the cells of the grid) then always leave a
// visible gap between them, however small the window draws the canvas. The rectangle stretches over its
// parent (anchors 0 and 1); only its size changes, and only when the screen scale does.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
}

class PixelInset : public engine::Component {
 public:
  static constexpr const char* kTypeName = "PixelInset";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void LateUpdate() override;

  float inset = 1;             // canvas units on each side
  float minimumGapPixels = 1;  // the smallest gap two neighbours may leave

  // The inset on each side, in canvas units, at that many screen pixels per canvas unit.
  float SideInset(float pixelsPerUnit) const;

 private:
  engine::Ref<engine::Canvas> _canvas;
  float _appliedScale = -1;
};
