/*
 * Wraps each pointer or key action in an Input event and queues it, leaving unused members zeroed;
 * nothing is checked or applied here.
 */
#include "engine/input/InputFeed.h"

#include "engine/input/Input.h"

namespace engine {

void InputFeed::MovePointer(Vec2 screenPosition) {
  Input::Push({Input::EventKind::Move, screenPosition, 0});
}

void InputFeed::PressPointer(int button) {
  Input::Push({Input::EventKind::Press, {}, button});
}

void InputFeed::ReleasePointer(int button) {
  Input::Push({Input::EventKind::Release, {}, button});
}

void InputFeed::PressKey(KeyCode key) {
  Input::Push({Input::EventKind::KeyPress, {}, static_cast<int>(key)});
}

void InputFeed::ReleaseKey(KeyCode key) {
  Input::Push({Input::EventKind::KeyRelease, {}, static_cast<int>(key)});
}

// On a key already held the press is ignored, so that frame reports only up.
void InputFeed::TapKey(KeyCode key) {
  PressKey(key);
  ReleaseKey(key);
}

}  // namespace engine
