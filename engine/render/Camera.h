#pragma once
// An orthographic camera looking down the z axis. It shows 2 × orthographicSize world units vertically,
// as wide as the screen's aspect allows; on a screen narrower than minAspect it keeps the width of that
// shape instead and shows more height, as a canvas fitted to a portrait reference does. Its position comes
// from its transform (rotation and scale of the camera object do not change the view).
// Screen points are in pixels with the origin at the lower-left corner and y up; their z is the distance
// from the camera along z.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

  float orthographicSize = 4.8f;  // half the view height, world units
  Color backgroundColor = Color::Black();
  // Width over height of the narrowest view kept whole (a portrait canvas's 1080 / 1920 keeps the world
  // under it); 0 fits the height on every screen.
  float minAspect = 0;

  float aspect() const;         // width / height of the screen
  float pixelsPerUnit() const;  // screen pixels per world unit
  Rect ViewRect() const;        // the world rectangle the camera shows

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  // The first enabled camera on an active object tagged "MainCamera", else the first enabled camera, in the
  // order they became enabled; null when the scene has none.
  static Camera* main();
  static Camera* MainIn(const Scene& scene);
};

}  // namespace engine
