#pragma once
// The size in pixels of what the game draws to. The render system sets it from the backend each frame;
// headless runs keep the portrait default.
namespace engine {

class Screen {
 public:
  static int width() { return _width; }
  static int height() { return _height; }
  static void SetSize(int width, int height);

  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

 private:
  static inline int _width = kDefaultWidth;
  static inline int _height = kDefaultHeight;
};

}  // namespace engine
