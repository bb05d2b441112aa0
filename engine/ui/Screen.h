#pragma once
// The size of the game's screen (the window's drawable area) in pixels. The window backend sets it; headless
// runs keep the portrait default.
#include "engine/core/Math.h"

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int width() { return _width; }
  static int height() { return _height; }
  static Vec2 size() { return {static_cast<float>(_width), static_cast<float>(_height)}; }
  // A minimised window may report 0: sizes are kept at least one pixel so the canvas never collapses.
  static void SetSize(int width, int height);
  static void Reset() { SetSize(kDefaultWidth, kDefaultHeight); }

 private:
  static inline int _width = kDefaultWidth;
  static inline int _height = kDefaultHeight;
};

}  // namespace engine
