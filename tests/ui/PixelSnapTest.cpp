#include "engine/ui/PixelSnap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// A row of six 100-unit cells, each inset by one unit a side, as the backpack draws them, at a scale that
// puts the cell edges between pixels.
TEST(PixelSnapTest, CellsAtScaleSevenTenthsLandOnWholePixelsEquallyWideWithTheirGapsKept) {
  for (const float offset : {0.0f, 0.35f, 0.5f, 0.81f}) {
    SCOPED_TRACE(offset);
    const Affine2D toScreen = Affine2D::Trs({378.2f + offset, 672.6f}, 0, {0.7f, 0.7f});
    std::vector<Rect> screen;
    for (int column = 0; column < 6; ++column) {
      const Rect cell{static_cast<float>(column) * 100 + 1, 1, 98, 98};
      const Rect snapped = SnapToPixels(toScreen, cell);
      const Vec2 low = toScreen.Apply(snapped.min());
      const Vec2 high = toScreen.Apply({snapped.x + snapped.width, snapped.y + snapped.height});
      for (const float edge : {low.x, low.y, high.x, high.y}) EXPECT_NEAR(edge, std::round(edge), 1e-3f);
      screen.push_back({low.x, low.y, high.x - low.x, high.y - low.y});
    }
    for (size_t i = 1; i < screen.size(); ++i) {
      EXPECT_NEAR(screen[i].width, screen[0].width, 1.01f);
      EXPECT_NEAR(screen[i].x - screen[i - 1].x, 70, 1.01f);
      EXPECT_GE(screen[i].x - (screen[i - 1].x + screen[i - 1].width), 0.999f);  // 1.4 pixels before
    }
  }
}

TEST(PixelSnapTest, ATurnedElementIsLeftAsItIs) {
  const Rect local{-10, -10, 20, 20};
  const Rect snapped = SnapToPixels(Affine2D::Trs({100.3f, 50.7f}, 30, {0.7f, 0.7f}), local);
  EXPECT_EQ(snapped.x, local.x);
  EXPECT_EQ(snapped.y, local.y);
  EXPECT_EQ(snapped.width, local.width);
  EXPECT_EQ(snapped.height, local.height);
}

}  // namespace
