/*
 * Does the float arithmetic for positions, colours and boxes, inline in the header. The vector
 * operators return new values, and the compound ones assign that result back; lengths, distances
 * and interpolation build on them. The equality operators compare exactly, while Approximately in
 * Mathf allows a tolerance.
 */
#pragma once
// Small value types of the engine: vectors, colours, rectangles and bounds. Angles are in degrees.
#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  Vec2 Normalized() const {
    const float m = Magnitude();
    // A vector of length 1e-6 or less gives zero instead of a division by almost nothing, so the
    // result may have length 0, not 1.
    return m > 1e-6f ? *this / m : Vec2{};
  }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // t is not clamped: from 0 to 10, a t of 1.5 gives 15, past the end.
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the 2D engines it mirrors

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr Vec2 xy() const { return {x, y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const {
    const float m = Magnitude();
    return m > 1e-6f ? *this / m : Vec3{};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;

  static Color Lerp(Color x, Color y, float t) {
    // The colour channels are not weighted by alpha: White to Clear at 0.5 is grey (0.5, 0.5, 0.5)
    // at half alpha.
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// An axis-aligned box given by centre and half size, as renderer bounds are.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  Vec3 size() const { return extents * 2; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  bool Contains(Vec3 p) const {
    // z is ignored, so a point at any depth counts, and points on the edge are inside. With centre
    // 5 and extents 2, x from 3 to 7 passes.
    return std::abs(p.x - center.x) <= extents.x && std::abs(p.y - center.y) <= extents.y;
  }
};

// An axis-aligned rectangle by its lower-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool Overlaps(const Rect& o) const {
    // Strict, unlike Contains: rectangles spanning x 0 to 1 and 1 to 2 share an edge but do not
    // overlap.
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline float Clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
  // Equal ends would divide by zero, so they give 0. The result is not clamped: 25 between 10 and
  // 20 gives 1.5.
  return a == b ? 0.0f : (v - a) / (b - a);
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude but does not fall below 1e-6: near 1000 it is
  // about 0.001, near 0 it stays 1e-6.
  return std::abs(a - b) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}
inline int CeilToInt(float v) {
  return static_cast<int>(std::ceil(v));
}
inline int FloorToInt(float v) {
  // Rounds down below zero too: -1.5 gives -2, where a plain cast would give -1.
  return static_cast<int>(std::floor(v));
}
inline int RoundToInt(float v) {
  // Halves go to the even neighbour in the default rounding mode: 0.5 gives 0, while 1.5 and 2.5
  // both give 2.
  return static_cast<int>(std::nearbyint(v));
}
}  // namespace Mathf

}  // namespace engine
