/*
 * Draws lines and particles through the render system into an offscreen image and judges them by
 * its pixels. The fixture sets up a camera, the backend and the renderer; a test then adds a
 * component, steps a frame so that it is drawn, and looks for green. World (0, 0) is pixel (50,
 * 50), and y counts upwards, so (0, 0.5) is pixel (50, 75).
 */
#include "engine/fx/FxRenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// A 100 × 100 frame showing the world from -1 to 1 on both axes: 50 pixels per unit.
class FxRendererTest : public testing_support::SceneFixture {
 protected:
  FxRendererTest() : backend(OffscreenBackend::Create(100, 100)) {
    Create("Camera")->AddComponent<Camera>()->orthographicSize = 1;
    scene().GetSystem<RenderSystem>().SetBackend(backend.get());
    FxRenderer::Install(scene());
  }
  // The screen size is shared by the whole process, so it is put back for the tests that follow.
  ~FxRendererTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  int Lit() const {
    int lit = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) lit += backend->ReadPixel(x, y).g > 100;
    return lit;
  }

  // A one-pixel line may land on either row or column beside its exact place.
  bool LitNear(int x, int y) const {
    // Reads a 3 x 3 block, so the given pixel must lie at least one pixel inside the frame.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (backend->ReadPixel(x + dx, y + dy).g > 100) return true;
    return false;
  }

  std::unique_ptr<OffscreenBackend> backend;
};

TEST_F(FxRendererTest, LinesFollowTheirPointsInWorldOrLocalSpace) {
  GameObject* holder = Create("Line");
  auto* line = holder->AddComponent<LineRenderer>();
  line->color = {0, 1, 0, 1};
  const Vec3 points[] = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  line->SetPositions(points);
  StepFrames(1);
  EXPECT_TRUE(LitNear(50, 75));  // on the first segment
  EXPECT_TRUE(LitNear(75, 50));  // on the second
  EXPECT_FALSE(LitNear(50, 50));

  // Read as local, the same points move down by half a unit with the holder: the first segment now
  // crosses the centre and leaves row 75.
  holder->transform()->SetPosition({0, -0.5f, 0});
  line->useWorldSpace = false;
  StepFrames(1);
  EXPECT_TRUE(LitNear(50, 50));
  EXPECT_FALSE(LitNear(50, 75));
}

TEST_F(FxRendererTest, LiveParticlesDrawAndFinishedOnesDoNot) {
  auto* particles = Create("Burst")->AddComponent<ParticleSystem>();
  particles->burstCount = 20;
  particles->size = 0.2f;
  particles->minSpeed = particles->maxSpeed = 0.5f;
  particles->lifetime = 0.5f;
  particles->startColor = particles->endColor = {0, 1, 0, 1};
  particles->Stop();  // it played on waking
  StepFrames(1);
  EXPECT_EQ(Lit(), 0);
  particles->Play();
  StepFrames(1);
  // After one frame at 0.5 units a second a particle has moved about 0.4 pixels, so the squares
  // may cover little more than the 100 pixels of a single one; the bound stays well below that.
  EXPECT_GT(Lit(), 50);  // 20 squares of 10 × 10 pixels, overlapping near the centre
  // 40 frames are about 0.67 seconds, past the 0.5-second lifetime, so the burst must have ended
  // by itself.
  StepFrames(40);
  EXPECT_FALSE(particles->isPlaying());
  EXPECT_EQ(Lit(), 0);
}

}  // namespace
