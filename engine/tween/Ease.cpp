/*
 * Turns linear tween progress into eased progress, and turns curve names from data into enum
 * values. Both functions are pure lookups with no shared state.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// The first test is written as !(t > 0) so that NaN also gives 0.
float Evaluate(Ease ease, float t) {
  // The ends are pinned so that a finished tween lands exactly on its end value, whatever the curve.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(Mathf::PI * t));
  }
  // Reached only by a value outside the enum, which plays as linear.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  struct Named {
    std::string_view name;
    Ease ease;
  };
  static constexpr Named kNames[] = {{"Linear", Ease::Linear},
                                     {"InQuad", Ease::InQuad},
                                     {"OutQuad", Ease::OutQuad},
                                     {"InOutQuad", Ease::InOutQuad},
                                     {"InOutSine", Ease::InOutSine}};
  for (const Named& entry : kNames) {
    if (entry.name == name) return entry.ease;
  }
  return std::nullopt;
}

}  // namespace engine
