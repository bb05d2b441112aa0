#pragma once
// Game time of the current scene. The Scene advances it at the start of each frame.
//
// The time scale (the player's game speed) multiplies each frame's step: deltaTime() and time() are game
// time and everything that follows them (routines' WaitForSeconds, Invoke, delayed destroys, tweens,
// animators, particles, navigation) runs that much faster. unscaledDeltaTime(), unscaledTime() and the wall
// clock are untouched by it.
#include <functional>

namespace engine {

class Time {
 public:
  static float time() { return static_cast<float>(_time); }
  static double timeAsDouble() { return _time; }
  static float deltaTime() { return _deltaTime; }                  // game seconds of this frame's step
  static float unscaledDeltaTime() { return _unscaledDeltaTime; }  // the step the frame was given
  static double unscaledTime() { return _unscaledTime; }           // sum of the unscaled steps
  static float timeScale() { return _timeScale; }
  // Applies from the next Advance. A negative or non-finite scale is refused (the scale stays); 0 freezes
  // game time. Survives Reset, as the player's speed outlives a scene.
  static void SetTimeScale(float scale);
  static int frameCount() { return _frameCount; }
  static float realtimeSinceStartup();  // wall-clock seconds since the clock was reset
  static double realtimeAsDouble();

  // Back to time 0, frame 0 (a new scene, a test). The time scale stays.
  static void Reset();
  static void Advance(float deltaTime);
  // Tests replace the wall clock to make realtime waits deterministic; an empty function restores it.
  static void SetRealtimeClock(std::function<double()> clock);

 private:
  static inline double _time = 0;
  static inline float _deltaTime = 0;
  static inline double _unscaledTime = 0;
  static inline float _unscaledDeltaTime = 0;
  static inline float _timeScale = 1;
  static inline int _frameCount = 0;
};

}  // namespace engine
