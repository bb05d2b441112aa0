/*
 * Converts points between screen pixels and world units. Both directions try the same sources in
 * the same order: the installed function, the main camera, then a fixed view centred on the world
 * origin. SetMapping replaces both functions together because each direction tests only its own,
 * and a mismatched pair would place things where the pointer does not find them.
 * ScreenToWorldMatrix turns the point conversion into one affine map.
 */
#include "engine/ui/ScreenSpace.h"

#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
ScreenSpace::ToWorld customToWorld;
ScreenSpace::ToScreen customToScreen;

Vec2 ScreenCentre() {
  return ScreenSpace::screenSize() * 0.5f;
}
}  // namespace

Vec2 ScreenSpace::screenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vec3 ScreenSpace::ScreenToWorld(Vec2 screenPoint) {
  if (customToWorld) return customToWorld(screenPoint);
  if (const Camera* camera = Camera::main()) return Vec3(camera->ScreenToWorldPoint(Vec3(screenPoint)).xy());
  return Vec3((screenPoint - ScreenCentre()) / kPixelsPerUnit);
}

Vec3 ScreenSpace::WorldCentre(const Transform& transform) {
  if (const auto* rect = dynamic_cast<const RectTransform*>(&transform)) {
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // The midpoint of a diagonal is the centre even when the rectangle is turned.
    return (corners[0] + corners[2]) * 0.5f;
  }
  return transform.position();
}

Vec2 ScreenSpace::CentreOnScreen(const Transform& transform) {
  return WorldToScreen(WorldCentre(transform));
}

Vec2 ScreenSpace::WorldToScreen(Vec3 worldPoint) {
  if (customToScreen) return customToScreen(worldPoint);
  if (const Camera* camera = Camera::main()) return camera->WorldToScreenPoint(worldPoint).xy();
  return worldPoint.xy() * kPixelsPerUnit + ScreenCentre();
}

void ScreenSpace::SetMapping(ToWorld toWorld, ToScreen toScreen) {
  customToWorld = std::move(toWorld);
  customToScreen = std::move(toScreen);
}

Affine2D ScreenSpace::ScreenToWorldMatrix() {
  if (!customToWorld && Camera::main() == nullptr) {
    const Vec2 centre = ScreenCentre();
    const float unit = 1 / kPixelsPerUnit;
    // The same fallback as ScreenToWorld: an 800 by 600 screen gives scale 0.01 and translation
    // (-4, -3).
    return {unit, 0, 0, unit, -centre.x * unit, -centre.y * unit};
  }
  // Sampled across the whole screen from its centre, so float rounding stays far below a pixel.
  const Vec2 centre = ScreenCentre();
  const float width = screenSize().x, height = screenSize().y;
  const Vec2 middle = ScreenToWorld(centre).xy();
  const Vec2 xAxis = (ScreenToWorld(centre + Vec2{width, 0}).xy() - middle) / width;
  const Vec2 yAxis = (ScreenToWorld(centre + Vec2{0, height}).xy() - middle) / height;
  // Steps back from the centre along both per-pixel axes to find where pixel (0, 0) lands.
  const Vec2 origin = middle - xAxis * centre.x - yAxis * centre.y;
  return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, origin.x, origin.y};
}

}  // namespace engine
