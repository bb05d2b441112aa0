#pragma once
// The system pointer's look: shown or hidden, free, locked to the window centre or confined to the window.
// The window backend applies these; headless runs only keep them.

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
 public:
  static bool visible() { return _visible; }
  static void SetVisible(bool visible) { _visible = visible; }
  static CursorLockMode lockState() { return _lockState; }
  static void SetLockState(CursorLockMode mode) { _lockState = mode; }
  static void Reset() {
    _visible = true;
    _lockState = CursorLockMode::None;
  }

 private:
  static inline bool _visible = true;
  static inline CursorLockMode _lockState = CursorLockMode::None;
};

}  // namespace engine
