#pragma once
// Small arithmetic the units use: a percentage reduction, colour channels, and an object's drawn size.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace BrindlewoodGames {

// NOLINTBEGIN(readability-identifier-naming)
class MathUtilities {
 public:
  MathUtilities() = delete;

  // The whole reduced by the percentage: getPercent(10, 200) == 180.
  static float getPercent(float percentVal, float wholeValue);
  // A 0–255 colour channel as a 0–1 fraction.
  static float getColorPercentage(float rgbValue);
  // World size of the box around every renderer on the object and its active descendants; zero with a
  // warning for an absent object, zero for one that draws nothing.
  static engine::Vec3 GetObjectSize(const engine::GameObject* enemyTarget);
};
// NOLINTEND(readability-identifier-naming)

}  // namespace BrindlewoodGames
