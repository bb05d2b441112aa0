#pragma once
// The one way input enters the engine: the window backend, the script runner and tests call these.
// Every event takes effect at the start of the next frame, in the order fed.
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputFeed {
 public:
  static void MovePointer(Vec2 screenPosition);  // screen pixels, origin bottom-left, y up
  static void PressPointer(int button = 0);
  static void ReleasePointer(int button = 0);
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  // Press and release together: the key reads as down (and up) for one frame and is not held after it.
  static void TapKey(KeyCode key);
};

}  // namespace engine
