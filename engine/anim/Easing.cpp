/*
 * Maps the elapsed fraction of an ease to a curve value, and names to curves; names must match
 * exactly, including case.
 */
#include "engine/anim/Easing.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // Both halves meet at 0.5 when t is 0.5; at 0.25 the first gives 0.125, at 0.75 the second
      // gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(Mathf::PI * t);
  }
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  if (name == "Linear") return Ease::Linear;
  if (name == "InQuad") return Ease::InQuad;
  if (name == "OutQuad") return Ease::OutQuad;
  if (name == "InOutQuad") return Ease::InOutQuad;
  if (name == "InOutSine") return Ease::InOutSine;
  return std::nullopt;
}

}  // namespace engine
