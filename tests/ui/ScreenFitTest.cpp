#include "engine/ui/ScreenFit.h"

#include <gtest/gtest.h>

#include "tests/ui/UiFixture.h"

using engine::Vec2;

namespace {

class ScreenFitTest : public testing_support::UiFixture {};

// A menu opened at the pointer near the canvas's edge stays on the canvas, not in the bands a window of
// another shape leaves beside or above it.
TEST_F(ScreenFitTest, ARectIsPulledInsideItsCanvasOnWindowsOfAnotherShape) {
  struct Case {
    int width, height;
    Vec2 position;   // the rect's top-left corner, canvas units from the canvas's centre
    Vec2 lowerLeft;  // where its lower-left corner ends, in screen pixels
  };
  const Case cases[] = {
      // 1280 × 720: the canvas is 405 pixels wide from x 437.5; 200 × 100 units are 75 × 37.5 pixels.
      {1280, 720, {500, 0}, {842.5f - 75, 360 - 37.5f}},
      {1280, 720, {-700, 0}, {437.5f, 360 - 37.5f}},
      // 540 × 1200: the canvas is 960 pixels high from y 120; 200 × 100 units are 100 × 50 pixels.
      {540, 1200, {0, -1000}, {270, 120}},
      {540, 1200, {0, 1000}, {270, 1080 - 50}},
      // The canvas's own shape: the screen's edge.
      {540, 960, {500, 0}, {540 - 100, 480 - 50}},
  };
  engine::GameObject* canvas = MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.position.x << ", "
                                    << c.position.y);
    engine::Screen::SetSize(c.width, c.height);
    engine::RectTransform* rect = MakeRect("Menu", canvas, {0.5f, 0.5f}, {0, 1}, c.position, {200, 100});
    engine::KeepInsideScreen(*rect);
    const engine::Rect own = rect->rect();
    const Vec2 lowerLeft = ScreenPointOf(rect, {own.x, own.y});
    EXPECT_NEAR(lowerLeft.x, c.lowerLeft.x, 0.01f);
    EXPECT_NEAR(lowerLeft.y, c.lowerLeft.y, 0.01f);
    rect->gameObject()->SetActive(false);
  }
}

}  // namespace
