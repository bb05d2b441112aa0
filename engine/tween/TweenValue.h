#pragma once
// TweenValue: up to four floats that a value tween blends component by component, and the packing of the
// value types a tween can blend (a float, Vec2, Vec3 or Color).
#include <type_traits>

#include "engine/core/Math.h"

namespace engine {

struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

template <typename T>
concept TweenBlendable = std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Color>;

inline TweenValue PackTweenValue(float value) {
  return {{value, 0, 0, 0}};
}
inline TweenValue PackTweenValue(Vec2 value) {
  return {{value.x, value.y, 0, 0}};
}
inline TweenValue PackTweenValue(Vec3 value) {
  return {{value.x, value.y, value.z, 0}};
}
inline TweenValue PackTweenValue(Color value) {
  return {{value.r, value.g, value.b, value.a}};
}

template <TweenBlendable T>
T UnpackTweenValue(const TweenValue& value) {
  if constexpr (std::is_same_v<T, float>) {
    return value.v[0];
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return {value.v[0], value.v[1]};
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return {value.v[0], value.v[1], value.v[2]};
  } else {
    return {value.v[0], value.v[1], value.v[2], value.v[3]};
  }
}

}  // namespace engine
