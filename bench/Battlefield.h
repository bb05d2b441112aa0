#pragma once
// The battle benchmarks' ground: two square blocks of N units facing each other across a gap, with a margin
// around them, so the density, and with it the cost per unit, stays the same at every N.
#include <cmath>

#include "engine/core/Math.h"

namespace bench {

constexpr float kStep = 1.0f / 60;
constexpr float kUnitRadius = 0.22f;  // the units' agents in the game's templates
constexpr float kSpacing = 1.2f;      // between units in a side's starting block
constexpr float kSideGap = 12;        // between the two blocks at the start

struct Battlefield {
  int columns;  // per block
  float width, height;
  explicit Battlefield(int unitsPerSide)
      : columns(static_cast<int>(std::ceil(std::sqrt(static_cast<float>(unitsPerSide))))),
        width(2 * columns * kSpacing + kSideGap + 4),
        height(columns * kSpacing + 4) {}
  engine::Vec2 Start(int side, int i) const {
    const float blockX = side == 0 ? 2 : 2 + columns * kSpacing + kSideGap;
    return {blockX + (i % columns) * kSpacing + kSpacing / 2, 2 + (i / columns) * kSpacing + kSpacing / 2};
  }
};

}  // namespace bench
