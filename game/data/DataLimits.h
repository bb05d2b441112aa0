#pragma once
// The ranges the game accepts for what it reads from its data documents. The data check reports values
// outside them; where a value outside would overflow or exhaust memory, the code that uses it clamps to
// them as well, because start-up only warns and plays on.
#include <algorithm>
#include <cmath>

struct DataLimits {
  static constexpr int kMaxItemSide = 16;           // cells; a catalogue record's width and height
  static constexpr int kMaxAmount = 1'000'000;      // food and coins: prices, rewards, start food, steps
  static constexpr int kMaxEnemiesPerGroup = 100;   // enemies one spawn group creates at once
  static constexpr int kMaxDifficultyLevel = 100;   // every enemy needs one stats object per level
  static constexpr int kMaxWeight = 1'000'000'000;  // one drop weight; sums are taken 64 bits wide
  static constexpr double kMaxSeconds = 3600;       // delays, spawn times, cooldowns
  static constexpr double kMaxStat = 1e9;           // health, damage, healing, shield
  static constexpr double kMaxDistance = 100;       // world units; the screen is about 5.4 x 9.6
  static constexpr double kMaxSpeed = 100;          // world units per second

  // A delay read from a document, within 0 to kMaxSeconds: 1e300 reads as an endless float, which would
  // hold a wave (and the run) for good.
  static float Seconds(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, static_cast<float>(kMaxSeconds));
  }
};
