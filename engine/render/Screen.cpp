#include "engine/render/Screen.h"

#include "engine/core/StaticResets.h"

#include <algorithm>

namespace engine {
namespace {

const StaticResets::Registrar kReset{[] { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }};

}  // namespace

void Screen::SetSize(int width, int height) {
  // A minimised window reports 0; keep at least one pixel so the camera never divides by zero.
  _width = std::max(width, 1);
  _height = std::max(height, 1);
}

}  // namespace engine
