#pragma once
// The key of the caches that hold a resource decoded at one size: (resource path, size in pixels).
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

using SizedPathKey = std::tuple<std::string, int>;
using SizedPathView = std::tuple<std::string_view, int>;

// Orders stored keys and (path, size) views alike, so a lookup by view builds no string.
struct SizedPathOrder {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return SizedPathView(std::get<0>(a), std::get<1>(a)) < SizedPathView(std::get<0>(b), std::get<1>(b));
  }
};

}  // namespace engine
