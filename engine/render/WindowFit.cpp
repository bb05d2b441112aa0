/*
 * Works out where a window goes by plain arithmetic on rectangles, without calling SDL.
 * PlaceWindow keeps a remembered area that lies whole on some screen; otherwise it shrinks the
 * wanted size with FitWindowToScreen and centres it on the first screen.
 */
#include "engine/render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// `window.y` is the top of the content, so the title bar needs 48 points above it: on a screen
// that starts at y = 25, the window may start at 73 or lower.
bool LiesWholeOn(const WindowRect& window, const WindowRect& screen) {
  return window.x >= screen.x && window.y - kWindowFrameAllowance >= screen.y &&
         window.x + window.width <= screen.x + screen.width &&
         window.y + window.height <= screen.y + screen.height;
}

WindowRect CentredOn(WindowSize size, const WindowRect& screen) {
  // The allowance shrinks when less height is left over. For 960 on a 1080-point screen it stays
  // 48, and the window lands at 48 + (1032 - 960) / 2 = 84.
  const int frame = std::min(kWindowFrameAllowance, std::max(0, screen.height - size.height));
  const int roomHeight = screen.height - frame;
  return {screen.x + (screen.width - size.width) / 2, screen.y + frame + (roomHeight - size.height) / 2,
          size.width, size.height};
}

}  // namespace

WindowSize FitWindowToScreen(WindowSize asked, WindowSize usable) {
  const int roomWidth = usable.width;
  const int roomHeight = usable.height - kWindowFrameAllowance;
  // Sizes without a usable ratio come back unchanged, which also keeps zero out of the divisions
  // below.
  if (asked.width <= 0 || asked.height <= 0 || roomWidth <= 0 || roomHeight <= 0) return asked;
  // The 1.0 stops a window from being enlarged. Asking 540 × 960 on a 1366 × 768 screen leaves 720
  // points of height, so the scale is 0.75 and the result 405 × 720.
  const double scale = std::min(
      {1.0, static_cast<double>(roomWidth) / asked.width, static_cast<double>(roomHeight) / asked.height});
  return {std::max(1, static_cast<int>(std::floor(asked.width * scale))),
          std::max(1, static_cast<int>(std::floor(asked.height * scale)))};
}

std::optional<WindowRect> PlaceWindow(WindowSize asked, std::optional<WindowRect> remembered,
                                      std::span<const WindowRect> usableScreens) {
  if (usableScreens.empty()) return std::nullopt;
  const bool rememberedIsSane = remembered && remembered->width > 0 && remembered->height > 0;
  if (rememberedIsSane) {
    for (const WindowRect& screen : usableScreens)
      if (LiesWholeOn(*remembered, screen)) return remembered;
  }
  const WindowRect& first = usableScreens.front();
  const WindowSize wanted = rememberedIsSane ? WindowSize{remembered->width, remembered->height} : asked;
  return CentredOn(FitWindowToScreen(wanted, {first.width, first.height}), first);
}

}  // namespace engine
