/*
 * Converts between world units and screen pixels for orthographic cameras and picks a scene's main
 * one. Both point conversions and ViewRect take their scale from pixelsPerUnit, so they agree on
 * what is visible. Enabling and disabling maintain one list shared by all scenes, which MainIn
 * filters.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Enabled cameras of every scene, in the order they became enabled; small, and walked without allocating.
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

void Camera::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("orthographicSize", orthographicSize);
  visitor.Field("backgroundColor", backgroundColor);
  visitor.Field("minAspect", minAspect);
}

void Camera::OnEnable() {
  EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
  auto& cameras = EnabledCameras();
  // Erasing keeps the others in enabling order, which decides MainIn's fallback.
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float Camera::pixelsPerUnit() const {
  // A zero or negative size from a data document would put every point at infinity.
  const float size = std::max(orthographicSize, 1e-4f);
  const float fitHeight = static_cast<float>(Screen::height()) / (2 * size);
  if (!(minAspect > 0)) return fitHeight;  // also a NaN from a data document
  // The smaller scale wins, so neither limit is cropped. With size 4.8 and minAspect 0.5625, a 540
  // x 1920 screen gives min(200, 100) = 100, showing 5.4 by 19.2 units.
  return std::min(fitHeight, static_cast<float>(Screen::width()) / (2 * size * minAspect));
}

Rect Camera::ViewRect() const {
  const Vec3 centre = transform()->position();
  const float unitsPerPixel = 1 / pixelsPerUnit();
  const float width = Screen::width() * unitsPerPixel;
  const float height = Screen::height() * unitsPerPixel;
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 offset = world - transform()->position();
  const float scale = pixelsPerUnit();
  // Dividing by 2.0f keeps the half pixel of odd sizes: width 1081 centres at 540.5.
  return {offset.x * scale + Screen::width() / 2.0f, offset.y * scale + Screen::height() / 2.0f, offset.z};
}

// Undoes WorldToScreenPoint step by step, so screen.z must be the depth relative to the camera.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 centre = transform()->position();
  const float scale = pixelsPerUnit();
  return {(screen.x - Screen::width() / 2.0f) / scale + centre.x,
          (screen.y - Screen::height() / 2.0f) / scale + centre.y, screen.z + centre.z};
}

Camera* Camera::main() {
  return Scene::HasCurrent() ? MainIn(Scene::Current()) : nullptr;
}

Camera* Camera::MainIn(const Scene& scene) {
  Camera* first = nullptr;
  for (Camera* camera : EnabledCameras()) {
    if (&camera->scene() != &scene) continue;
    // A tagged camera ends the search at once, even after an untagged one was noted as fallback.
    if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    if (first == nullptr) first = camera;
  }
  return first;
}

}  // namespace engine
