/*
 * Checks the bands that cover the screen beside a canvas of another shape, first as plain
 * rectangles and then as drawn pixels. The fixture draws a green world offscreen with red bands
 * over it, so a pixel's colour tells whether a band covers that place. A frame has to be stepped
 * between a change to the canvas and the next pixel read.
 */
#include "game/presentation/CanvasLetterbox.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "tests/support/SceneFixture.h"

using engine::Rect;
using engine::Vec2;

namespace {

TEST(CanvasLetterboxBandsTest, BandsFillWhatThePortraitCanvasLeavesOfTheScreen) {
  struct Case {
    Vec2 screen;
    Rect first, second;
  };
  const Vec2 portrait{1080, 1920};
  // The canvas is scaled to fit: 1280 x 720 gives 720 / 1920 = 0.375, so 405 pixels of width and
  // 437.5 left on each side; the bands take 438 and the second starts at 1280 - 438 = 842. At 541
  // x 960 half a pixel is left on each side, and no band is expected.
  const Case cases[] = {
      {{540, 960}, {}, {}},                                  // the canvas's own shape
      {{1080, 1920}, {}, {}},                                // at full size
      {{541, 960}, {}, {}},                                  // under a pixel each side
      {{1280, 720}, {0, 0, 438, 720}, {842, 0, 438, 720}},   // landscape: beside it, on whole pixels
      {{540, 1200}, {0, 0, 540, 120}, {0, 1080, 540, 120}},  // taller: below and above
  };
  for (const Case& c : cases) {
    const auto bands = CanvasLetterbox::Bands(c.screen, portrait);
    EXPECT_EQ(bands[0], c.first) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(bands[1], c.second) << c.screen.x << "x" << c.screen.y;
  }
  EXPECT_EQ(CanvasLetterbox::Bands({1280, 720}, {0, 1920})[0], Rect{})
      << "a canvas without size has no bands";
}

// A landscape frame, 320 × 90: the portrait canvas (1080 × 1920) fits 50.6 pixels wide in its middle.
class CanvasLetterboxTest : public testing_support::SceneFixture {
 protected:
  CanvasLetterboxTest() : backend(engine::OffscreenBackend::Create(320, 90)) {
    auto* camera = Create("Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = {0, 1, 0, 1};
    scene().GetSystem<engine::RenderSystem>().SetBackend(backend.get());
    canvas = Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<CanvasLetterbox>()->color = {1, 0, 0, 1};
  }
  ~CanvasLetterboxTest() override {
    // The backend member is destroyed before the base fixture, so the render system's pointer to
    // it is cleared first. The screen size is static and could otherwise carry over to later
    // tests.
    scene().GetSystem<engine::RenderSystem>().SetBackend(nullptr);
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
  }

  bool Red(int x, int y) const { return backend->ReadPixel(x, y).r > 200 && backend->ReadPixel(x, y).g < 50; }

  std::unique_ptr<engine::OffscreenBackend> backend;
  engine::GameObject* canvas = nullptr;
};

TEST_F(CanvasLetterboxTest, CoversTheWorldBesideTheCanvasOnlyWhileItsCanvasIsActive) {
  StepFrames(1);
  // The canvas covers x from about 134.7 to 185.3, so these columns lie in the bands and the next
  // three on the canvas.
  for (int x : {0, 100, 219, 319}) EXPECT_TRUE(Red(x, 45)) << x;
  for (int x : {140, 160, 180}) EXPECT_FALSE(Red(x, 45)) << x << ": the world shows behind the canvas";

  canvas->SetActive(false);
  StepFrames(1);
  EXPECT_FALSE(Red(10, 45)) << "an inactive canvas leaves the world uncovered";
  canvas->SetActive(true);
  StepFrames(1);
  EXPECT_TRUE(Red(10, 45));
}

}  // namespace
