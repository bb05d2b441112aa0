/*
 * Keeps frame time, summed step by step in Advance, and wall time, measured from an origin that
 * Reset moves to now.
 */
#include "engine/core/Time.h"

#include "engine/core/StaticResets.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point& Origin() {
  static Clock::time_point origin = Clock::now();
  return origin;
}
std::function<double()>& TestClock() {
  static std::function<double()> clock;
  return clock;
}

const StaticResets::Registrar kReset{&Time::Reset};
// Separate from kReset because Time::Reset leaves the scale alone.
const StaticResets::Registrar kScaleReset{[] { Time::SetTimeScale(1); }};

}  // namespace

double Time::realtimeAsDouble() {
  // A replacement clock's reading is returned without subtracting the origin, so Reset does not
  // zero it.
  if (TestClock()) return TestClock()();
  return std::chrono::duration<double>(Clock::now() - Origin()).count();
}

float Time::realtimeSinceStartup() {
  return static_cast<float>(realtimeAsDouble());
}

void Time::Reset() {
  _time = 0;
  _deltaTime = 0;
  _unscaledTime = 0;
  _unscaledDeltaTime = 0;
  _frameCount = 0;
  Origin() = Clock::now();
}

void Time::SetTimeScale(float scale) {
  // NaN needs the isfinite test, since NaN < 0 is false.
  if (!std::isfinite(scale) || scale < 0) return;
  _timeScale = scale;
}

void Time::Advance(float deltaTime) {
  _unscaledDeltaTime = deltaTime;
  _unscaledTime += deltaTime;
  // At scale 2 a step of 0.5 adds 1 to game time but 0.5 to unscaled time.
  _deltaTime = deltaTime * _timeScale;
  _time += _deltaTime;
  ++_frameCount;
}

void Time::SetRealtimeClock(std::function<double()> clock) {
  TestClock() = std::move(clock);
}

}  // namespace engine
