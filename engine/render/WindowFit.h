#pragma once
// Where the window opens on the screens it may open on. The first window takes the asked size when it fits,
// else the largest size of the same shape that does, leaving room for the window's title bar; a window the
// player sized and moved before opens where it was, as long as it still fits the screen it was on.
#include <optional>
#include <span>

namespace engine {

struct WindowSize {
  int width;
  int height;
  bool operator==(const WindowSize&) const = default;
};

// A window's or a screen's area in points, in the desktop's coordinates.
struct WindowRect {
  int x;
  int y;
  int width;
  int height;
  bool operator==(const WindowRect&) const = default;
};

// Room kept above the window for the title bar and frame, which the usable bounds of a screen leave in.
constexpr int kWindowFrameAllowance = 48;

// `usable` is the screen's area without its panels (SDL_GetDisplayUsableBounds), in points.
WindowSize FitWindowToScreen(WindowSize asked, WindowSize usable);

// The remembered area when it lies whole on one of the screens (with room for its title bar); else the
// remembered size, or the asked one when nothing is remembered, fitted to the first screen and centred on
// it. Nothing when no screen is known: the caller centres the asked size itself.
std::optional<WindowRect> PlaceWindow(WindowSize asked, std::optional<WindowRect> remembered,
                                      std::span<const WindowRect> usableScreens);

}  // namespace engine
