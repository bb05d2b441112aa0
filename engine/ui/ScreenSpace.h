#pragma once
// The one mapping between screen pixels (origin bottom-left, y up) and world units.
//
// The view is the scene's main Camera; without one it is centred on world (0, 0) at 100 pixels per world
// unit (what the default camera shows on the default screen). SetMapping installs another mapping over both.
// Everything that converts (canvas placement, pointer hit tests, ScreenPointToLocalPointInRectangle) goes
// through here. The mapping must be affine (an orthographic view).
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class ScreenSpace {
 public:
  static constexpr float kPixelsPerUnit = 100;

  using ToWorld = std::function<Vec3(Vec2 screenPoint)>;
  using ToScreen = std::function<Vec2(Vec3 worldPoint)>;

  static Vec2 screenSize();  // Screen's width and height in pixels
  static Vec3 ScreenToWorld(Vec2 screenPoint);
  static Vec2 WorldToScreen(Vec3 worldPoint);
  // Where a hand points at an object: the centre of a rectangle's world corners, else the transform's
  // position, on screen. Scripted input and the built-in player aim with this.
  static Vec2 CentreOnScreen(const Transform& transform);
  // The world centre of a rectangle's corners, else the transform's position.
  static Vec3 WorldCentre(const Transform& transform);
  // Replaces the mapping; empty functions restore the default view.
  static void SetMapping(ToWorld toWorld, ToScreen toScreen);

  // ScreenToWorld as an affine map (sampled at three points), for placing a canvas in the view.
  static Affine2D ScreenToWorldMatrix();
};

}  // namespace engine
