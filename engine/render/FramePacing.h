#pragma once
// The frame pacing the game asks for: a target frame rate and vertical sync. The window backend applies a
// change before its next present; headless and offscreen runs only keep the values.
namespace engine {

class FramePacing {
 public:
  // Frames per second to hold to; 0 or less leaves pacing to vertical sync alone.
  static int targetFrameRate() { return _targetFrameRate; }
  static void SetTargetFrameRate(int framesPerSecond);
  static bool verticalSync() { return _verticalSync; }
  static void SetVerticalSync(bool on);
  // Moves on with every change, so a backend can tell whether it has applied the latest values.
  static int revision() { return _revision; }
  static void Reset();

 private:
  static inline int _targetFrameRate = 0;
  static inline bool _verticalSync = true;
  static inline int _revision = 0;
};

}  // namespace engine
