#include "engine/ui/ScreenSpace.h"

#include <utility>

#include "engine/ui/Screen.h"

namespace engine {
namespace {
ScreenSpace::ToWorld customToWorld;
ScreenSpace::ToScreen customToScreen;

Vec2 ScreenCentre() {
  return {Screen::width() * 0.5f, Screen::height() * 0.5f};
}
}  // namespace

Vec3 ScreenSpace::ScreenToWorld(Vec2 screenPoint) {
  if (customToWorld) return customToWorld(screenPoint);
  return Vec3((screenPoint - ScreenCentre()) / kPixelsPerUnit);
}

Vec2 ScreenSpace::WorldToScreen(Vec3 worldPoint) {
  if (customToScreen) return customToScreen(worldPoint);
  return worldPoint.xy() * kPixelsPerUnit + ScreenCentre();
}

void ScreenSpace::SetMapping(ToWorld toWorld, ToScreen toScreen) {
  customToWorld = std::move(toWorld);
  customToScreen = std::move(toScreen);
}

Affine2D ScreenSpace::ScreenToWorldMatrix() {
  const Vec2 origin = ScreenToWorld({0, 0}).xy();
  const Vec2 xAxis = ScreenToWorld({1, 0}).xy() - origin;
  const Vec2 yAxis = ScreenToWorld({0, 1}).xy() - origin;
  return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, origin.x, origin.y};
}

}  // namespace engine
