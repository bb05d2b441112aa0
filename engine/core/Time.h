#pragma once
// Game time of the current scene. The Scene advances it at the start of each frame.
#include <functional>

namespace engine {

class Time {
 public:
  static float time() { return static_cast<float>(_time); }
  static double timeAsDouble() { return _time; }
  static float deltaTime() { return _deltaTime; }  // game seconds of this frame's step
  static int frameCount() { return _frameCount; }
  static float realtimeSinceStartup();  // wall-clock seconds since the clock was reset
  static double realtimeAsDouble();

  // Back to time 0, frame 0 (a new scene, a test).
  static void Reset();
  static void Advance(float deltaTime);
  // Tests replace the wall clock to make realtime waits deterministic; an empty function restores it.
  static void SetRealtimeClock(std::function<double()> clock);

 private:
  static inline double _time = 0;
  static inline float _deltaTime = 0;
  static inline int _frameCount = 0;
};

}  // namespace engine
