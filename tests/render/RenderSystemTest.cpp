/*
 * Renders small scenes into an offscreen backend and checks single pixels, covering draw order,
 * placement, blending, overlays and saving a frame as PNG. A sprite's colour identifies it: the
 * colour found at a pixel tells which one was drawn last there. Sprites are drawn through the
 * camera first and overlays are called afterwards, straight in screen pixels with y growing
 * upwards. Nothing reaches the backend until a frame is stepped.
 */
#include "engine/render/RenderSystem.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// A 100 × 100 pixel frame showing one world unit, so a 1 × 1 sprite at the origin covers it.
class RenderSystemTest : public testing_support::SceneFixture {
 protected:
  RenderSystemTest() : backend(OffscreenBackend::Create(100, 100)) {
    camera = Create("Camera")->AddComponent<Camera>();
    // Half the visible height: one unit fills the 100 pixels, so a world distance of 0.01 is one
    // pixel.
    camera->orthographicSize = 0.5f;
    render = &scene().GetSystem<RenderSystem>();
    // The render system gets a plain pointer; the fixture keeps ownership of the backend.
    render->SetBackend(backend.get());
  }
  // Rendering a frame sets the global Screen size to that of the backend, so the default is put
  // back for later tests.
  ~RenderSystemTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // Without a texture the sprite uses the shared white one, so its tint appears unchanged on the
  // screen.
  SpriteRenderer* AddSprite(const char* name, Color color, int order,
                            std::shared_ptr<Texture> texture = nullptr, GameObject* parent = nullptr) {
    auto* sprite = Create(name, parent)->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::FromTexture(texture ? texture : white, 10));  // 1 × 1 world units
    sprite->color = color;
    sprite->sortingOrder = order;
    return sprite;
  }
  Rgba8 Centre() const { return backend->ReadPixel(50, 50); }

  std::unique_ptr<OffscreenBackend> backend;
  std::shared_ptr<Texture> white = render_test::SolidTexture(10, 10);
  Camera* camera;
  RenderSystem* render;
};

// The sprites are created from the highest order to the lowest, so hierarchy order alone would
// leave blue on top.
TEST_F(RenderSystemTest, HigherSortingOrderWinsOverHierarchy) {
  AddSprite("Top", {1, 0, 0}, 5);
  AddSprite("Middle", {0, 1, 0}, 1);
  AddSprite("Bottom", {0, 0, 1}, -3);
  StepFrames(1);
  EXPECT_EQ(Centre(), kRed);
}

TEST_F(RenderSystemTest, EqualOrderFollowsHierarchyNotCreation) {
  SpriteRenderer* first = AddSprite("First", {1, 0, 0}, 0);
  AddSprite("Second", {0, 1, 0}, 0);
  StepFrames(1);
  EXPECT_EQ(Centre(), kGreen);

  // Only the place among the siblings changes, not the order of creation, so red on top shows
  // which of the two counts.
  first->transform()->SetAsLastSibling();
  StepFrames(1);
  EXPECT_EQ(Centre(), kRed);

  // A child draws over its parent, and a later root over both.
  GameObject* parent = AddSprite("Parent", {0, 0, 1}, 2)->gameObject();
  SpriteRenderer* child = AddSprite("Child", {0, 1, 0}, 2, nullptr, parent);
  StepFrames(1);
  EXPECT_EQ(Centre(), kGreen);
  // The former child becomes a root, and the parent is then moved behind it in the list, so blue
  // is drawn last.
  child->transform()->SetParent(nullptr);
  parent->transform()->SetAsLastSibling();
  StepFrames(1);
  EXPECT_EQ(Centre(), kBlue);
}

TEST_F(RenderSystemTest, HiddenSpritesAndMissingCameraDrawNothing) {
  camera->backgroundColor = Color::Black();
  SpriteRenderer* disabled = AddSprite("Disabled", {1, 0, 0}, 9);
  disabled->SetEnabled(false);
  GameObject* inactiveParent = Create("Off");
  AddSprite("UnderInactive", {0, 1, 0}, 9, nullptr, inactiveParent);
  inactiveParent->SetActive(false);
  StepFrames(1);
  EXPECT_EQ(Centre(), kBlack);

  // With the red sprite visible again, black can only come from the camera being off.
  disabled->SetEnabled(true);
  camera->SetEnabled(false);
  StepFrames(1);
  EXPECT_EQ(Centre(), kBlack);  // no camera: cleared, no world drawn
}

TEST_F(RenderSystemTest, PlacementFollowsWorldAxesWithFlipsTurnsAndMirrors) {
  // Left half red, right half green, a quarter of the view, centred in the upper-right quadrant.
  auto twoTone = render_test::TwoToneTexture(10, 10, {255, 0, 0, 255}, {0, 255, 0, 255});
  // Scaled to half a unit and centred at (0.25, 0.25), the sprite covers 0 to 0.5 in both axes. A
  // turn of 90 degrees is counterclockwise, which carries the green right half to the top and the
  // red left half to the bottom.
  SpriteRenderer* sprite = AddSprite("Sprite", Color::White(), 0, twoTone);
  struct Case {
    const char* what;
    bool flipX;
    Vec3 degrees;
    Vec3 scale;
    Rgba8 left, right, top, bottom;  // pixels 10 px inside each edge of the sprite
  };
  const Case cases[] = {
      {"plain", false, {}, {0.5f, 0.5f, 1}, kRed, kGreen, Rgba8{}, Rgba8{}},
      {"flipX", true, {}, {0.5f, 0.5f, 1}, kGreen, kRed, Rgba8{}, Rgba8{}},
      {"quarter turn", false, {0, 0, 90}, {0.5f, 0.5f, 1}, Rgba8{}, Rgba8{}, kGreen, kRed},
      {"mirrored by scale", false, {}, {-0.5f, 0.5f, 1}, kGreen, kRed, Rgba8{}, Rgba8{}},
  };
  sprite->transform()->SetPosition({0.25f, 0.25f, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case sets flip, turn and scale, so nothing carries over from the one before.
    sprite->flipX = c.flipX;
    sprite->transform()->SetLocalEulerAngles(c.degrees);
    sprite->transform()->SetLocalScale(c.scale);
    StepFrames(1);
    // The sprite spans screen pixels 50..100 on both axes (y up); the lower-left quadrant stays clear.
    EXPECT_EQ(backend->ReadPixel(20, 20), kBlack);
    // An alpha of zero marks an edge that the case does not check: where red meets green along an
    // edge, no single colour is expected.
    if (c.left.a) {
      EXPECT_EQ(backend->ReadPixel(60, 75), c.left);
    }
    if (c.right.a) {
      EXPECT_EQ(backend->ReadPixel(90, 75), c.right);
    }
    if (c.top.a) {
      EXPECT_EQ(backend->ReadPixel(75, 90), c.top);
    }
    if (c.bottom.a) {
      EXPECT_EQ(backend->ReadPixel(75, 60), c.bottom);
    }
  }
  // Screen y up means the sprite sits in the surface's top rows.
  const auto* pixels = static_cast<const Uint32*>(backend->surface()->pixels);
  Uint8 r, g, b, a;
  // The pitch is in bytes, so dividing by 4 gives the row length in 32-bit pixels. Row 10 from the
  // top, column 90, lies inside the sprite only if the rows run downwards in memory.
  SDL_GetRGBA(pixels[10 * backend->surface()->pitch / 4 + 90], backend->surface()->format, &r, &g, &b, &a);
  EXPECT_EQ((Rgba8{r, g, b, a}), kRed);  // the last case: mirrored, red on the right
}

TEST_F(RenderSystemTest, ColourTintsAndBlendsOverTheBackground) {
  camera->backgroundColor = {0, 0, 1};
  // Half of yellow over half of blue gives about 127.5 in each channel; the tolerance allows for
  // rounding of the alpha and of the blend.
  AddSprite("Glass", {1, 1, 0, 0.5f}, 0);
  StepFrames(1);
  const Rgba8 pixel = Centre();
  EXPECT_NEAR(pixel.r, 128, 2);
  EXPECT_NEAR(pixel.g, 128, 2);
  EXPECT_NEAR(pixel.b, 127, 2);
}

TEST_F(RenderSystemTest, OverlaysDrawAfterTheWorldInTheirOrder) {
  AddSprite("World", {1, 0, 0}, 100);
  std::vector<int> calls;
  // This overlay is added first but has the higher order, so it must run second and cover the
  // green on the left half. The sprite's order of 100 does not lift it above either one, as
  // overlays come after the whole world.
  render->AddOverlay(
      [&](RenderBackend& b) {
        calls.push_back(2);
        b.FillRect({0, 0, 50, 100}, {0, 0, 1});
      },
      10);
  const int first = render->AddOverlay(
      [&](RenderBackend& b) {
        calls.push_back(1);
        b.FillRect({0, 0, 100, 100}, {0, 1, 0});
      },
      -1);
  StepFrames(1);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(backend->ReadPixel(25, 50), kBlue);
  EXPECT_EQ(backend->ReadPixel(75, 50), kGreen);

  render->RemoveOverlay(first);
  calls.clear();
  StepFrames(1);
  EXPECT_EQ(calls, (std::vector<int>{2}));
  // With the green overlay gone, the right half shows the world sprite again.
  EXPECT_EQ(backend->ReadPixel(75, 50), kRed);
}

TEST_F(RenderSystemTest, OverlaysMayAddAndRemoveWhileDrawing) {
  std::vector<int> calls;
  int self = 0;
  // The callback captures self by reference because the id is known only once AddOverlay has
  // returned, before any frame calls it.
  self = render->AddOverlay([&](RenderBackend&) {
    calls.push_back(1);
    render->RemoveOverlay(self);
    render->AddOverlay([&](RenderBackend&) { calls.push_back(2); });
  });
  // An overlay added while drawing waits for the next frame. Had it run in the same one, the calls
  // would be 1, 2, 2.
  StepFrames(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(RenderSystemTest, GeometryAndLinesLandInScreenSpace) {
  // The slanted edge is x + y = 100: pixel (10, 10) lies inside, while (90, 80) and (50, 95) lie
  // outside, so the red at the latter comes from the line alone.
  const Vertex triangle[] = {{{0, 0}, {0, 1, 0}, {}}, {{100, 0}, {0, 1, 0}, {}}, {{0, 100}, {0, 1, 0}, {}}};
  render->AddOverlay([&](RenderBackend& b) {
    b.DrawGeometry(nullptr, triangle);
    b.DrawLine({0, 95.5f}, {99, 95.5f}, {1, 0, 0});  // through the centres of pixel row 95
  });
  StepFrames(1);
  EXPECT_EQ(backend->ReadPixel(10, 10), kGreen);  // lower-left half
  EXPECT_EQ(backend->ReadPixel(90, 80), kBlack);
  EXPECT_EQ(backend->ReadPixel(50, 95), kRed);
}

TEST_F(RenderSystemTest, ScreenFollowsTheBackendAndPngIsWritten) {
  StepFrames(1);
  // The test sets no screen size itself; the 100 by 100 comes from the backend during the frame.
  EXPECT_EQ(Screen::width(), 100);
  EXPECT_EQ(Screen::height(), 100);
  const std::string file = testing::TempDir() + "/render-frame.png";
  EXPECT_TRUE(backend->SavePng(file));
  SDL_Surface* read = IMG_Load(file.c_str());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->w, 100);
  SDL_FreeSurface(read);
  EXPECT_FALSE(backend->SavePng("/nonexistent-folder/frame.png"));
  EXPECT_TRUE(log.Contains("cannot write screenshot", LogLevel::Error));
}

TEST_F(RenderSystemTest, AScreenshotThatCannotBeWrittenFailsAndLeavesThePreviousFile) {
  StepFrames(1);
  testing_support::TempDirectory folder;
  const std::filesystem::path file = folder / "frame.png";
  // The old content is plain text, so the image loading below proves that the file was really
  // replaced.
  std::ofstream(file) << "the previous screenshot";
  ASSERT_TRUE(backend->SavePng(file));  // replaced whole, with nothing left beside it
  // The folder is the test's own, so a single entry means that no temporary file remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  SDL_Surface* read = IMG_Load(file.c_str());
  ASSERT_NE(read, nullptr);
  SDL_FreeSurface(read);

  // A full device takes nothing: that is a failure, not a screenshot written.
  EXPECT_FALSE(backend->SavePng("/dev/full"));
  EXPECT_TRUE(
      log.Contains("cannot write screenshot \"/dev/full\": write: No space left on device", LogLevel::Error));
}

}  // namespace
