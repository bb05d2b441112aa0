// The report's chart drawn offscreen: the win-rate bars stand as high as the rate, on the chart's own
// size, and the screen size the game uses is left as it was.
#include "app/ReportChart.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "tests/support/TempDirectory.h"

namespace {

// The pixel at (x, y) from the picture's lower-left corner.
SDL_Color PixelAt(SDL_Surface* surface, int x, int y) {
  SDL_Color colour{};
  const auto* row = static_cast<const Uint8*>(surface->pixels) + (surface->h - 1 - y) * surface->pitch;
  const Uint32 pixel = *reinterpret_cast<const Uint32*>(row + x * surface->format->BytesPerPixel);
  SDL_GetRGB(pixel, surface->format, &colour.r, &colour.g, &colour.b);
  return colour;
}

bool Greenish(SDL_Color colour) {
  return colour.g > 150 && colour.r < 120 && colour.b < 140;
}

TEST(ReportChartTest, WinRateBarsStandAsHighAsTheRate) {
  RunRecord won, lost;
  won.difficulty = lost.difficulty = 1;
  won.outcome = RunOutcome::Won;
  lost.outcome = RunOutcome::Lost;
  std::vector<RunRecord> runs(8, won);
  runs.insert(runs.end(), 2, lost);
  testing_support::TempDirectory folder;
  const std::string file = (folder / "chart.png").string();
  ASSERT_TRUE(DrawReportChart(Summarize(runs), file));
  EXPECT_EQ(engine::Screen::width(), engine::Screen::kDefaultWidth);

  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 1600);
  // The one difficulty's bar fills the middle of the left panel (640 units high from y 170) to 80 %.
  EXPECT_TRUE(Greenish(PixelAt(picture, 420, 170 + 640 * 40 / 100)));
  EXPECT_TRUE(Greenish(PixelAt(picture, 420, 170 + 640 * 78 / 100)));
  EXPECT_FALSE(Greenish(PixelAt(picture, 420, 170 + 640 * 85 / 100)));
  SDL_FreeSurface(picture);

  EXPECT_FALSE(DrawReportChart(Summarize(runs), "/nonexistent-folder/chart.png"));
}

}  // namespace
