#pragma once
// Turns the pointer into user-interface events, once per frame in the input phase (after the InputSystem
// has applied this frame's input; without an InputSystem in the scene it applies the input itself).
//
// Each frame it raycasts the graphics under the pointer and sends, to the first handler up the hierarchy
// of the topmost hit: exit and enter when the hovered handler changes; pointer-down when the primary button
// goes down; begin-drag once the pressed pointer has moved dragThreshold pixels from the press, then drag
// while it moves; at release pointer-up (to the pressed object), end-drag (to the dragged object, with the
// object under the pointer in pointerCurrentRaycast) and, unless a drag started, click when the pointer is
// still over the click handler that was pressed. Add it with scene.GetSystem<EventSystem>().
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public SceneSystem {
 public:
  FramePhase Phase() const override { return FramePhase::Input; }
  int Order() const override { return 0; }
  void Run(Scene& scene) override;

  float dragThreshold = 10;  // screen pixels

  // Every raycast target under the screen point, front to back (the last drawn first): graphics with
  // raycastTarget on, enabled, active, below an enabled root Canvas, not under a group that lets raycasts
  // through, whose rectangle contains the point.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  // The same into `results` (cleared first), without allocating once it has room.
  static void RaycastAll(const Scene& scene, Vec2 screenPoint, std::vector<RaycastResult>& results);

  const PointerEventData& pointer() const { return _pointer; }

 private:
  void UpdateHover(GameObject* hit);
  void Press(GameObject* hit);
  void Drag();
  void Release();

  PointerEventData _pointer;
  Ref<GameObject> _pressHit;        // the graphic's object that was pressed
  Ref<GameObject> _clickCandidate;  // the click handler found at the press
  std::vector<RaycastResult> _hits;
  bool _hasPosition = false;  // the first frame has no previous position to measure a delta from
};

}  // namespace engine
