/*
 * Rounds a rectangle's edges in screen space and maps them back into the element's space.
 */
#include "engine/ui/PixelSnap.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect SnapToPixels(const Affine2D& toScreen, const Rect& local) {
  if (toScreen.b != 0 || toScreen.c != 0 || toScreen.a == 0 || toScreen.d == 0) return local;
  const Vec2 from = toScreen.Apply(local.min());
  const Vec2 to = toScreen.Apply({local.x + local.width, local.y + local.height});
  // With a = 2 and tx = 0, an edge at 1.3 lands on 2.6, rounds to 3 and returns as 1.5.
  const float x0 = (std::round(from.x) - toScreen.tx) / toScreen.a;
  const float x1 = (std::round(to.x) - toScreen.tx) / toScreen.a;
  const float y0 = (std::round(from.y) - toScreen.ty) / toScreen.d;
  const float y1 = (std::round(to.y) - toScreen.ty) / toScreen.d;
  // A negative scale swaps the edges, hence min and abs.
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

}  // namespace engine
