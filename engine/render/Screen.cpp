#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
  // A minimised window reports 0; keep at least one pixel so the camera never divides by zero.
  _width = std::max(width, 1);
  _height = std::max(height, 1);
}

}  // namespace engine
