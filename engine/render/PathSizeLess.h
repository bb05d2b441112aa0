#pragma once
// Orders the (path, size) keys of the caches that keep one loaded resource per path and size, so that a key
// holding a std::string can be found with one holding a std::string_view, without allocating. Spelled out
// rather than std::less<> because clang (14) cannot compare tuples of different element types in
// libstdc++ 12, and the fuzz tree is built with clang.
#include <string_view>
#include <tuple>

namespace engine {

struct PathSizeLess {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    const std::string_view pathA = std::get<0>(a);
    const std::string_view pathB = std::get<0>(b);
    return pathA < pathB || (pathA == pathB && std::get<1>(a) < std::get<1>(b));
  }
};

}  // namespace engine
