#include "engine/render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowSize FitWindowToScreen(WindowSize asked, WindowSize usable) {
  const int roomWidth = usable.width;
  const int roomHeight = usable.height - kWindowFrameAllowance;
  if (asked.width <= 0 || asked.height <= 0 || roomWidth <= 0 || roomHeight <= 0) return asked;
  const double scale = std::min(
      {1.0, static_cast<double>(roomWidth) / asked.width, static_cast<double>(roomHeight) / asked.height});
  return {std::max(1, static_cast<int>(std::floor(asked.width * scale))),
          std::max(1, static_cast<int>(std::floor(asked.height * scale)))};
}

}  // namespace engine
