#pragma once
// The step of a colour fade's progress. A duration of 0 (or less) finishes the fade in one step instead of
// dividing by zero, which would turn the colour into NaN on a frame of zero length.
#include <algorithm>

inline float AdvanceFadeTimer(float timer, float deltaTime, float duration) {
  if (duration <= 0) return std::max(timer, 1.0f);
  return timer + deltaTime / duration;
}

inline float FadeBlend(float progress) {
  return std::clamp(progress, 0.0f, 1.0f);
}
