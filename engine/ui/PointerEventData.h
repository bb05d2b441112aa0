#pragma once
// What a pointer event handler learns about the pointer. The EventSystem keeps one and updates it every
// frame; handlers get it by reference for the duration of the call.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// One user-interface graphic under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;  // the object carrying the hit graphic
  Vec2 screenPosition;
};

struct PointerEventData {
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // movement since the last frame, screen pixels
  Vec2 pressPosition;  // where the current press started
  bool dragging = false;
  bool eligibleForClick = false;  // the current press may still become a click

  Ref<GameObject> pointerEnter;         // the object that received the last pointer-enter
  Ref<GameObject> pointerPress;         // the object that received the pointer-down (or would click)
  Ref<GameObject> pointerDrag;          // the object that receives the drag events of the current press
  RaycastResult pointerCurrentRaycast;  // topmost hit under the pointer now
  RaycastResult pointerPressRaycast;    // topmost hit when the press started

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
