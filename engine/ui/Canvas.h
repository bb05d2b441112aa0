#pragma once
// The root of a user-interface tree: maps a portrait reference resolution onto the screen.
//
// A canvas unit is one reference pixel. The canvas's rect is the reference resolution, centred on the
// screen and scaled by scaleFactor into screen pixels; scaleFactor fits the whole reference area on the
// screen (the smaller of the two axis ratios), so a screen of another shape shows bands beside or above it.
// The canvas sits in the camera's view (ScreenSpace), so every element below it has a world position.
// Put it on a root object; its RectTransform (added if missing) then ignores its own anchors, position,
// rotation and scale. A canvas below another object lays out as a plain rectangle.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform;
class Scene;

class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void Awake() override;

  Vec2 referenceResolution{1080, 1920};  // canvas units

  // The player's UI scale, one for every canvas: elements draw this many times their size while the layout
  // keeps to the screen's edges (the reference area shrinks by the same factor, as anchors then place the
  // elements on a smaller canvas). 1 by default; a scale that is not positive and finite is refused.
  static void SetUiScale(float scale);
  static float uiScale() { return _uiScale; }
  // The reference area the layout uses: referenceResolution over the UI scale.
  Vec2 scaledReferenceResolution() const;

  float scaleFactor() const;    // screen pixels per canvas unit
  Rect rootRect() const;        // the reference area, in the canvas's own space (centre at the origin)
  Affine2D RootMatrix() const;  // canvas units to world
  RectTransform* rectTransform() const;

  // The first Canvas of every root object that has one, active or not, in root order (the order they draw
  // in), into `out`. Found through the scene's index by type, so a battle's many roots cost no casts.
  static void RootCanvases(const Scene& scene, std::vector<const Canvas*>& out);

 private:
  static inline float _uiScale = 1;
};

}  // namespace engine
