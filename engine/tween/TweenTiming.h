#pragma once
// The timing arithmetic that tweens and sequences share: cycles, loops and eased progress.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::tween_timing {

// Float steps summed over a cycle fall a hair short of or past its length; a remainder this small counts as
// arrived, so a 1 s tween at 1/60 s steps ends on the 60th step rather than the 61st.
inline constexpr double kEpsilon = 1e-5;
inline constexpr double kForever = std::numeric_limits<double>::infinity();

// Cycles to play: -1 for endless.
inline int Cycles(int loops) {
  return loops < 0 ? -1 : std::max(1, loops);
}

// The cycle under way `play` seconds after the delay. The instant a cycle ends still belongs to it, so a
// restarting tween shows each cycle's end value before it starts over.
inline double CycleAt(double play, float duration) {
  if (play <= duration) return 0;  // the common case, spared the division
  return std::ceil(play / duration) - 1;
}

inline bool IsBackwardCycle(LoopType type, double cycle) {
  return type == LoopType::Yoyo && (static_cast<int64_t>(cycle) & 1) == 1;
}

// Eased progress of a tween `play` seconds after its delay.
inline float ProgressAt(Ease ease, float duration, int loops, LoopType type, double play) {
  const int cycles = Cycles(loops);
  if (duration <= 0) return cycles > 0 && IsBackwardCycle(type, cycles - 1) ? 0.0f : 1.0f;
  double cycle = cycles - 1;
  double local = duration;
  if (cycles < 0 || play < cycles * static_cast<double>(duration) - kEpsilon) {
    cycle = CycleAt(play, duration);
    local = std::max(play, 0.0) - cycle * duration;
  }
  const float linear = static_cast<float>(local / duration);
  return Evaluate(ease, IsBackwardCycle(type, cycle) ? 1 - linear : linear);
}

}  // namespace engine::tween_timing
