#pragma once
// What the player's pointer and keyboard did, as of this frame.
//
// Events arrive through the InputFeed at any time and take effect at the start of the next frame
// (Input::BeginFrame, run by the InputSystem in the input phase), so a "down this frame" or "up this frame"
// query holds for exactly one frame. The pointer position is in screen pixels, origin at the bottom-left,
// y up. Mouse button 0 is the primary button (or a touch).
#include <span>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Input {
 public:
  static constexpr int kMouseButtonCount = 3;

  static Vec2 mousePosition();
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButtonUp(int button);    // went up this frame
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();  // any key or mouse button went down this frame

  // Applies the events fed since the last frame, in the order they were fed. Once per frame.
  static void BeginFrame();
  // Forgets all state and pending events, and resets the Cursor (tests, a new session).
  static void Reset();

  // One fed event, as the InputFeed queues it.
  enum class EventKind { Move, Press, Release, KeyPress, KeyRelease };
  struct Event {
    EventKind kind;
    Vec2 position;  // Move
    int index;      // mouse button or key code
  };
  // The events fed since the last frame, not yet applied (what a replay recording keeps of the frame).
  static std::span<const Event> PendingEvents();

 private:
  friend class InputFeed;
  static void Push(Event event);
  static void Apply(const Event& event);
};

}  // namespace engine
