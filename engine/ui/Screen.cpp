/*
 * Stores the screen size, raising zero or negative sides to one.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
  _width = std::max(width, 1);
  _height = std::max(height, 1);
}

}  // namespace engine
