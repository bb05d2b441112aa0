#include "game/presentation/PixelInset.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// A gap of exactly one pixel can land on a pixel's edge and be lost to rounding; a little more cannot.
constexpr float kRoundingMargin = 0.02f;
}  // namespace

void PixelInset::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("inset", inset);
  visitor.Field("minimumGapPixels", minimumGapPixels);
}

void PixelInset::Start() {
  _canvas = gameObject()->GetComponentInParent<engine::Canvas>();
  LateUpdate();
}

float PixelInset::SideInset(float pixelsPerUnit) const {
  if (pixelsPerUnit <= 0) return inset;
  return std::max(inset, (minimumGapPixels + kRoundingMargin) * 0.5f / pixelsPerUnit);
}

void PixelInset::LateUpdate() {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (rect == nullptr || !_canvas) return;
  const float scale = _canvas->scaleFactor() * transform()->parent()->lossyScale().x;
  if (scale == _appliedScale) return;
  _appliedScale = scale;
  const float side = SideInset(scale);
  rect->SetSizeDelta({-2 * side, -2 * side});
}
