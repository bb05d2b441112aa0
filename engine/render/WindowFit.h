#pragma once
// The first window's size on a given screen: the asked size when it fits, else the largest size of the
// same shape that does, leaving room for the window's title bar.
namespace engine {

struct WindowSize {
  int width;
  int height;
  bool operator==(const WindowSize&) const = default;
};

// Room kept above the window for the title bar and frame, which the usable bounds of a screen leave in.
constexpr int kWindowFrameAllowance = 48;

// `usable` is the screen's area without its panels (SDL_GetDisplayUsableBounds), in points.
WindowSize FitWindowToScreen(WindowSize asked, WindowSize usable);

}  // namespace engine
