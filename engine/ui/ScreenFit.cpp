#include "engine/ui/ScreenFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {

// How far to move an extent [low, high] so that it lies within [from, to]; the low edge wins when it cannot.
float ShiftInto(float low, float high, float from, float to) {
  float shift = 0;
  if (high > to) shift = to - high;
  if (low + shift < from) shift = from - low;
  return shift;
}

// The screen area a rectangle may show in: its root canvas's (centred, within the screen), else the screen.
Rect VisibleArea(const RectTransform& rect) {
  const Vec2 screen = ScreenSpace::screenSize();
  const Transform* root = &rect;
  while (root->parent() != nullptr) root = root->parent();
  const auto* canvas = root->gameObject()->GetComponent<Canvas>();
  if (canvas == nullptr) return {0, 0, screen.x, screen.y};
  const Vec2 size = canvas->scaledReferenceResolution() * canvas->scaleFactor();
  const float width = std::min(size.x, screen.x), height = std::min(size.y, screen.y);
  return {(screen.x - width) / 2, (screen.y - height) / 2, width, height};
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
  const Rect area = VisibleArea(rect);
  const float dx = ShiftInto(low.x, high.x, area.x, area.x + area.width);
  // Screen y runs up: the top is the edge that must stay visible, so the y extent is taken upside down.
  const float dy = -ShiftInto(-high.y, -low.y, -(area.y + area.height), -area.y);
  if (dx == 0 && dy == 0) return;
  const Vec3 position = rect.position();
  const Vec2 moved = ScreenSpace::WorldToScreen(position) + Vec2{dx, dy};
  const Vec3 world = ScreenSpace::ScreenToWorld(moved);
  rect.SetPosition({world.x, world.y, position.z});
}

}  // namespace engine
