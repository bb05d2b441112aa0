/*
 * Turns a queue of pointer and key events into per-frame state that the rest of the engine can
 * query. Push only appends; BeginFrame clears the last frame's edges, replays the queue through
 * Apply and empties it. All state is global to the process, so queries between two BeginFrame
 * calls agree with each other unless Reset runs.
 */
#include "engine/input/Input.h"

#include "engine/core/StaticResets.h"
#include "engine/input/Cursor.h"

#include <array>
#include <vector>

namespace engine {
namespace {
// held lasts until a release, while down and up last until the next BeginFrame. A press and
// release in one batch leave down and up both set and held false.
struct ButtonState {
  bool held = false, down = false, up = false;
};

Vec2 pointerPosition;
std::array<ButtonState, Input::kMouseButtonCount> mouseButtonStates{};
std::array<ButtonState, kKeyCodeCount> keyStates{};
std::vector<Input::Event> pendingEvents;

bool ValidButton(int button) {
  return button >= 0 && button < Input::kMouseButtonCount;
}
bool ValidKey(KeyCode key) {
  // None and Count are both excluded, so a key that passes is a usable index into keyStates.
  return key > KeyCode::None && key < KeyCode::Count;
}
// A press of a button already held (a repeat) is not a new press; a release of one not held is ignored.
void Press(ButtonState& state) {
  if (state.held) return;
  state.held = true;
  state.down = true;
}

void Release(ButtonState& state) {
  if (!state.held) return;
  state.held = false;
  state.up = true;
}

// Constructed during static initialisation, which hands Reset to StaticResets without a call from
// elsewhere.
const StaticResets::Registrar kReset{&Input::Reset};
}  // namespace

Vec2 Input::mousePosition() {
  return pointerPosition;
}

// A view into the live queue: a later Push may reallocate it and BeginFrame empties it, so copy
// whatever must outlast either.
std::span<const Input::Event> Input::PendingEvents() {
  return pendingEvents;
}

void Input::Push(Event event) {
  pendingEvents.push_back(event);
}

bool Input::GetMouseButton(int button) {
  // The range check must come first: it keeps a bad index away from the array and makes the query
  // answer false.
  return ValidButton(button) && mouseButtonStates[button].held;
}

bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && mouseButtonStates[button].down;
}

bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && mouseButtonStates[button].up;
}

bool Input::GetKey(KeyCode key) {
  return ValidKey(key) && keyStates[static_cast<size_t>(key)].held;
}

bool Input::GetKeyDown(KeyCode key) {
  return ValidKey(key) && keyStates[static_cast<size_t>(key)].down;
}

bool Input::GetKeyUp(KeyCode key) {
  return ValidKey(key) && keyStates[static_cast<size_t>(key)].up;
}

bool Input::anyKeyDown() {
  for (const ButtonState& key : keyStates)
    if (key.down) return true;
  for (const ButtonState& button : mouseButtonStates)
    if (button.down) return true;
  return false;
}

void Input::BeginFrame() {
  // Edges are cleared before the replay; the other way round would wipe the presses and releases
  // this frame is meant to report.
  for (ButtonState& button : mouseButtonStates) button.down = button.up = false;
  for (ButtonState& key : keyStates) key.down = key.up = false;
  for (const Event& event : pendingEvents) Apply(event);
  pendingEvents.clear();
}

// Held buttons are dropped without an up edge, so code waiting for a release will not see one.
void Input::Reset() {
  pointerPosition = {};
  mouseButtonStates = {};
  keyStates = {};
  pendingEvents.clear();
  Cursor::Reset();
}

// Push takes any index, so the checks sit here: an event for an unknown button or key is dropped
// silently. Presses carry no position of their own; they go with whatever the last Move set.
void Input::Apply(const Event& event) {
  switch (event.kind) {
    case EventKind::Move:
      pointerPosition = event.position;
      break;
    case EventKind::Press:
      if (ValidButton(event.index)) Press(mouseButtonStates[event.index]);
      break;
    case EventKind::Release:
      if (ValidButton(event.index)) Release(mouseButtonStates[event.index]);
      break;
    case EventKind::KeyPress:
      if (ValidKey(static_cast<KeyCode>(event.index))) Press(keyStates[event.index]);
      break;
    case EventKind::KeyRelease:
      if (ValidKey(static_cast<KeyCode>(event.index))) Release(keyStates[event.index]);
      break;
  }
}

}  // namespace engine
