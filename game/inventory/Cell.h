#pragma once
// A grid cell: x the column from the left, y the row from the top, both from 0.
#include <compare>

struct Cell {
  int x = 0;
  int y = 0;

  constexpr auto operator<=>(const Cell&) const = default;
};

inline constexpr Cell kNoCell{-1, -1};  // what the free-place search gives when nothing fits
