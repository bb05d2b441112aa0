// The sandbox scene through the real frame loop, drawn offscreen: it loads cleanly, its agents walk, its
// button counts clicks, its image drags, and the last frame is written to sandbox.png in the build tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/EngineComponents.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFile.h"
#include "engine/fx/FxRenderer.h"
#include "engine/input/InputFeed.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiRenderer.h"
#include "game/Components.h"
#include "game/sandbox/ClickCounter.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

// Every test gets its own freshly loaded sandbox scene. The constructor attaches the backend and
// installs both renderers before it loads the scene, and steps no frame itself, so a test can note
// starting positions before anything moves.
class SandboxSceneTest : public testing_support::UiFixture {
 protected:
  SandboxSceneTest() : backend(OffscreenBackend::Create(Screen::kDefaultWidth, Screen::kDefaultHeight)) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    scene().GetSystem<RenderSystem>().SetBackend(backend.get());
    FxRenderer::Install(scene());
    UiRenderer::Install(scene());
    loaded = SceneFile::Load(scene(), "Scenes/Sandbox");
  }

  // The path must name an object in the scene, since the result of Find is used unchecked. The
  // cast gives null for an object whose transform is not a RectTransform.
  RectTransform* Rect(const char* path) {
    return dynamic_cast<RectTransform*>(scene().Find(path)->transform());
  }
  Vec2 ScreenCentre(const char* path) { return ScreenPointOf(Rect(path), Rect(path)->rect().center()); }
  // Each pointer event gets a frame of its own, so the move, the press and the release reach the
  // scene one after another instead of in a single step.
  void Click(Vec2 at) {
    InputFeed::MovePointer(at);
    StepFrames(1);
    InputFeed::PressPointer();
    StepFrames(1);
    InputFeed::ReleasePointer();
    StepFrames(1);
  }

  // Joins the logged lines, one per row, so that a failing check prints what the engine reported.
  std::string LogText() const {
    std::string text;
    for (const LogLine& line : log.Lines()) text += line.text + "\n";
    return text;
  }

  std::unique_ptr<OffscreenBackend> backend;
  // The result of the load is kept because a gtest constructor cannot use ASSERT macros; each test
  // asserts it before touching the scene.
  bool loaded = false;
};

TEST_F(SandboxSceneTest, LoadsWalksAndDrawsWithoutComplaint) {
  ASSERT_TRUE(loaded) << LogText();
  // Read before the first frame, so the whole walk counts towards the distance.
  const Vec3 start = scene().Find("Swordsman")->transform()->position();
  StepFrames(120);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << LogText();
  EXPECT_GT(Vec3::Distance(scene().Find("Swordsman")->transform()->position(), start), 0.5f);
  EXPECT_TRUE(scene().Find("Swordsman")->GetComponent<NavMeshAgent>()->isOnNavMesh());
  // The path is joined from two adjacent string literals, so SATCHEL_BINARY_DIR must expand to a
  // quoted string.
  EXPECT_TRUE(backend->SavePng(SATCHEL_BINARY_DIR "/sandbox.png"));

  // The label's white text shows on the blue button.
  const Vec2 label = ScreenCentre("Canvas/Button/Label");
  // Where the glyphs fall is not fixed here, so a row of 241 pixels through the label's centre is
  // scanned, and a handful of bright ones is enough. All three channels must pass 200, which the
  // blue button alone does not.
  int white = 0;
  for (int dx = -120; dx <= 120; ++dx) {
    const Rgba8 pixel = backend->ReadPixel(static_cast<int>(label.x) + dx, static_cast<int>(label.y));
    white += pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
  }
  EXPECT_GT(white, 5);
}

TEST_F(SandboxSceneTest, TheButtonCountsClicksAndTheImageFollowsADrag) {
  ASSERT_TRUE(loaded) << LogText();
  StepFrames(2);
  const Vec2 button = ScreenCentre("Canvas/Button");
  Click(button);
  Click(button);
  auto* counter = scene().Find("Canvas/Button")->GetComponent<ClickCounter>();
  EXPECT_EQ(counter->clicks, 2);
  EXPECT_EQ(scene().Find("Canvas/Button/Label")->GetComponent<Text>()->text, "Clicks: 2");

  // Taken in canvas units, while the pointer below moves in screen pixels.
  const Vec2 before = Rect("Canvas/DragMe")->anchoredPosition();
  Vec2 pointer = ScreenCentre("Canvas/DragMe");
  InputFeed::MovePointer(pointer);
  StepFrames(1);
  InputFeed::PressPointer();
  StepFrames(1);
  for (int step = 0; step < 10; ++step) {
    pointer += Vec2{-10, 8};  // 100 pixels left and 80 up: 200 and 160 canvas units at half scale
    InputFeed::MovePointer(pointer);
    StepFrames(1);
  }
  InputFeed::ReleasePointer();
  StepFrames(1);
  const Vec2 moved = Rect("Canvas/DragMe")->anchoredPosition() - before;
  EXPECT_NEAR(moved.x, -200, 1);
  EXPECT_NEAR(moved.y, 160, 1);
  // The drag's own press and release began on the image, so they must not count as a click on the
  // button.
  EXPECT_EQ(counter->clicks, 2);
}

// The scene's presentation pieces: the markers sit at the view's edges, the background rolls, and of two
// walkers the lower one draws in front.
TEST_F(SandboxSceneTest, EdgesPinTilesRollAndLowerWalkersDrawInFront) {
  ASSERT_TRUE(loaded) << LogText();
  const float tileX = scene().Find("Tiles/Tile1")->transform()->position().x;
  StepFrames(30);
  // The markers are expected 0.3 units inside the view's edges, measured from a view centred on x
  // = 0.
  const float halfWidth = Camera::main()->ViewRect().width / 2;
  EXPECT_NEAR(scene().Find("LeftEdgeMarker")->transform()->position().x, -halfWidth + 0.3f, 1e-4f);
  EXPECT_NEAR(scene().Find("RightEdgeMarker")->transform()->position().x, halfWidth - 0.3f, 1e-4f);
  EXPECT_LT(scene().Find("Tiles/Tile1")->transform()->position().x, tileX);
  GameObject* lower = scene().Find("Swordsman");
  GameObject* higher = scene().Find("Archer");
  // Both agents may have moved during the 30 frames, so which one is lower is settled only now:
  // after the swap, `lower` has the smaller y.
  if (lower->transform()->position().y > higher->transform()->position().y) std::swap(lower, higher);
  EXPECT_GT(lower->GetComponentInChildren<SpriteRenderer>()->sortingOrder,
            higher->GetComponentInChildren<SpriteRenderer>()->sortingOrder);
}

}  // namespace
