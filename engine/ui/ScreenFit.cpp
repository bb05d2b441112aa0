#include "engine/ui/ScreenFit.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {

// How far to move an extent [low, high] so that it lies within [0, size]; the low edge wins when it cannot.
float ShiftInto(float low, float high, float size) {
  float shift = 0;
  if (high > size) shift = size - high;
  if (low + shift < 0) shift = -low;
  return shift;
}

}  // namespace

void KeepInsideScreen(RectTransform& rect) {
  Vec3 corners[4];
  rect.GetWorldCorners(corners);
  Vec2 low = ScreenSpace::WorldToScreen(corners[0]);
  Vec2 high = low;
  for (const Vec3& corner : corners) {
    const Vec2 screen = ScreenSpace::WorldToScreen(corner);
    low = {std::min(low.x, screen.x), std::min(low.y, screen.y)};
    high = {std::max(high.x, screen.x), std::max(high.y, screen.y)};
  }
  const Vec2 size = ScreenSpace::screenSize();
  const float dx = ShiftInto(low.x, high.x, size.x);
  // Screen y runs up: the top is the edge that must stay visible, so the y extent is taken upside down.
  const float dy = -ShiftInto(size.y - high.y, size.y - low.y, size.y);
  if (dx == 0 && dy == 0) return;
  const Vec3 position = rect.position();
  const Vec2 moved = ScreenSpace::WorldToScreen(position) + Vec2{dx, dy};
  const Vec3 world = ScreenSpace::ScreenToWorld(moved);
  rect.SetPosition({world.x, world.y, position.z});
}

}  // namespace engine
