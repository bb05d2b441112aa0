#pragma once
// Conversions of JSON numbers to C++ numbers that are defined for every input: the range is checked on
// the wide value before converting, so 1e30 or 4294967297 saturate instead of wrapping or being undefined.
#include "engine/data/JsonNode.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace engine {

// Integer value of a JSON number, fraction cut toward zero, saturated to I's range; 0 for anything else.
template <std::integral I>
I SaturatingInteger(const Json& number) {
  using Limits = std::numeric_limits<I>;
  if (number.is_number_unsigned()) {
    const auto value = number.get<std::uint64_t>();
    return std::cmp_greater(value, Limits::max()) ? Limits::max() : static_cast<I>(value);
  }
  if (number.is_number_integer()) {
    const auto value = number.get<std::int64_t>();
    if (std::cmp_less(value, Limits::min())) return Limits::min();
    if (std::cmp_greater(value, Limits::max())) return Limits::max();
    return static_cast<I>(value);
  }
  if (number.is_number_float()) {
    const double value = std::trunc(number.get<double>());
    if (std::isnan(value)) return 0;
    // min() is exact in double and max() is exact or rounds up to a power of two, so every value that
    // passes both checks converts without overflow.
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<I>(value);
  }
  return 0;
}

// Value of a JSON number as a float, saturated to the finite float range; 0 for anything else.
inline float SaturatingFloat(const Json& number) {
  if (!number.is_number()) return 0.0f;
  const double value = number.get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::max();
  if (value < -kMax) return std::numeric_limits<float>::lowest();
  return static_cast<float>(value);
}

}  // namespace engine
