#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/ui/UiFixture.h"

namespace {
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

class RectTransformTest : public testing_support::UiFixture {};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The grid lays its squares out from its top-left corner: anchors and pivot at the top-left, anchored
// position (padding/2 + x*size, -(padding/2 + y*size)). A 4 x 3 grid of 25-unit squares with padding 15 is
// 115 x 90, and its squares then tile it with half the padding left on every side.
TEST_F(RectTransformTest, GridSquaresAnchoredTopLeftStartWhereTheGridNeedsThem) {
  engine::GameObject* canvas = MakeCanvas();
  // The grid's own pivot is at its centre and it sits off-centre: the squares must not care.
  RectTransform* grid = MakeRect("Grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-120, 300}, {115, 90});
  const Rect gridRect = grid->rect();
  const Vec2 gridTopLeft{gridRect.x, gridRect.y + gridRect.height};
  constexpr float kSquare = 25, kPadding = 15;

  struct Case {
    int x, y;
    Vec2 anchoredPosition;  // where the test expects the grid's rule to put the square
  } cases[] = {{0, 0, {7.5f, -7.5f}}, {1, 2, {32.5f, -57.5f}}, {3, 2, {82.5f, -57.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
    const Vec2 rule{kPadding * 0.5f + c.x * kSquare, -(kPadding * 0.5f + c.y * kSquare)};
    ExpectNear(rule, c.anchoredPosition);
    RectTransform* square = MakeRect("square", grid->gameObject(), {0, 1}, {0, 1}, rule, {kSquare, kSquare});

    Vec3 corners[4];
    square->GetWorldCorners(corners);
    const Vec2 topLeftInGrid = grid->InverseTransformPoint(corners[1]).xy();
    const Vec2 bottomRightInGrid = grid->InverseTransformPoint(corners[3]).xy();
    ExpectNear(topLeftInGrid - gridTopLeft, c.anchoredPosition);
    ExpectNear(bottomRightInGrid - topLeftInGrid, {kSquare, -kSquare});
  }
  // The last cell ends half a padding inside the grid's bottom-right corner.
  RectTransform* last = MakeRect("last", grid->gameObject(), {0, 1}, {0, 1}, {82.5f, -57.5f}, {25, 25});
  Vec3 corners[4];
  last->GetWorldCorners(corners);
  ExpectNear(grid->InverseTransformPoint(corners[3]).xy(),
             gridRect.max() - Vec2{0, gridRect.height} + Vec2{-kPadding * 0.5f, kPadding * 0.5f});
}

// An item is anchored at the same corner with its pivot at its centre: its anchored position is the
// square's plus half its own size, and then it covers the square exactly.
TEST_F(RectTransformTest, CentrePivotedItemCoversTheSquareItStartsAt) {
  engine::GameObject* canvas = MakeCanvas();
  RectTransform* grid = MakeRect("Grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {115, 90});
  RectTransform* square = MakeRect("square", grid->gameObject(), {0, 1}, {0, 1}, {32.5f, -57.5f}, {25, 25});
  RectTransform* item =
      MakeRect("item", grid->gameObject(), {0, 1}, {0.5f, 0.5f}, {32.5f + 12.5f, -57.5f - 12.5f}, {25, 25});
  Vec3 squareCorners[4], itemCorners[4];
  square->GetWorldCorners(squareCorners);
  item->GetWorldCorners(itemCorners);
  for (int i = 0; i < 4; ++i) ExpectNear(itemCorners[i].xy(), squareCorners[i].xy(), 1e-5f);
}

TEST_F(RectTransformTest, StretchedAnchorsFollowTheParentSize) {
  engine::GameObject* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  RectTransform* fill = MakeRect("Fill", panel->gameObject(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {-20, -10});
  fill->SetAnchorMax({1, 1});
  EXPECT_EQ(fill->rect(), (Rect{-190, -95, 380, 190}));

  panel->SetSizeDelta({600, 200});
  EXPECT_FLOAT_EQ(fill->rect().width, 580);

  fill->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(fill->rect().width, 100);
  EXPECT_FLOAT_EQ(fill->sizeDelta().x, -500);
  EXPECT_FLOAT_EQ(fill->rect().height, 190);
}

// The canvas fits the whole reference area on the screen and centres it.
TEST_F(RectTransformTest, CanvasScaleFactorFitsTheReferenceResolution) {
  struct Case {
    int width, height;
    float scaleFactor;
  } cases[] = {{540, 960, 0.5f}, {1080, 1920, 1}, {2160, 3840, 2}, {1080, 960, 0.5f}, {2160, 1920, 1}};
  engine::GameObject* canvasObject = MakeCanvas();
  auto* canvas = canvasObject->GetComponent<engine::Canvas>();
  auto* root = canvas->rectTransform();
  ASSERT_NE(root, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    engine::Screen::SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scaleFactor);
    const Rect rect = root->rect();
    const Vec2 bottomLeft = ScreenPointOf(root, rect.min());
    const Vec2 topRight = ScreenPointOf(root, rect.max());
    ExpectNear(topRight - bottomLeft, Vec2{1080, 1920} * c.scaleFactor);
    ExpectNear((bottomLeft + topRight) * 0.5f, Vec2(c.width * 0.5f, c.height * 0.5f));
  }
}

// A point of the screen maps into the rect's own space exactly where GetWorldCorners puts the corners,
// whatever the scale factor and however the rect is turned.
TEST_F(RectTransformTest, ScreenPointToLocalPointAgreesWithWorldCorners) {
  struct Case {
    int screenWidth, screenHeight;
    float rotation;
  } cases[] = {{540, 960, 0}, {1080, 1920, 0}, {2160, 3840, 0}, {540, 960, 30}, {2160, 3840, -90}};
  engine::GameObject* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas, {0, 1}, {0, 1}, {200, -300}, {300, 200});
  RectTransform* rect = MakeRect("Rect", panel->gameObject(), {1, 0}, {0.25f, 0.75f}, {-40, 60}, {120, 80});
  rect->SetLocalScale({1.5f, 0.5f, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight << " at " << c.rotation);
    engine::Screen::SetSize(c.screenWidth, c.screenHeight);
    rect->SetLocalEulerAngles({0, 0, c.rotation});
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Rect local = rect->rect();
    const Vec2 expected[4] = {
        local.min(), {local.x, local.y + local.height}, local.max(), {local.x + local.width, local.y}};
    for (int i = 0; i < 4; ++i) {
      Vec2 mapped;
      ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(
          rect, engine::ScreenSpace::WorldToScreen(corners[i]), mapped));
      ExpectNear(mapped, expected[i]);
    }
    // One canvas unit of the unturned, unscaled panel is scaleFactor screen pixels.
    Vec3 panelCorners[4];
    panel->GetWorldCorners(panelCorners);
    const float widthInPixels = engine::ScreenSpace::WorldToScreen(panelCorners[3]).x -
                                engine::ScreenSpace::WorldToScreen(panelCorners[0]).x;
    EXPECT_NEAR(widthInPixels, 300 * c.screenWidth / 1080.0f, 1e-2f);
  }
}

TEST_F(RectTransformTest, ScreenPointToLocalPointFailsWithoutARectangleToMapInto) {
  engine::GameObject* canvas = MakeCanvas();
  RectTransform* flat = MakeRect("Flat", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  flat->SetLocalScale({0, 1, 1});
  Vec2 local{7, 7};
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(nullptr, {10, 10}, local));
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(flat, {10, 10}, local));
  ExpectNear(local, {7, 7});
}

// A camera that replaces the view mapping moves the canvas with it.
TEST_F(RectTransformTest, CanvasFollowsAReplacedViewMapping) {
  engine::ScreenSpace::SetMapping([](Vec2 p) { return Vec3(p.x / 50 + 10, p.y / 50 - 4, 0); },
                                  [](Vec3 w) { return Vec2((w.x - 10) * 50, (w.y + 4) * 50); });
  engine::GameObject* canvas = MakeCanvas();
  RectTransform* rect = MakeRect("Rect", canvas, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  // The canvas's bottom-left corner is the screen's bottom-left at the default 540 x 960.
  ExpectNear(rect->position().xy(), {10, -4});
  Vec2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {5, 2.5f}, local));
  ExpectNear(local, {10, 5});
}

// With a main camera the canvas sits in that camera's view: its corners are the screen's corners.
TEST_F(RectTransformTest, CanvasFillsTheMainCameraView) {
  engine::GameObject* cameraObject = Create("Main Camera");
  cameraObject->transform()->SetPosition({3, 1, -10});
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = 2.4f;  // 200 pixels per unit
  auto* root = MakeCanvas()->GetComponent<engine::Canvas>()->rectTransform();
  Vec3 corners[4];
  root->GetWorldCorners(corners);
  ExpectNear(corners[0].xy(), {3 - 1.35f, 1 - 2.4f});
  ExpectNear(corners[2].xy(), {3 + 1.35f, 1 + 2.4f});
  Vec2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(root, {540, 960}, local));
  ExpectNear(local, {540, 960});
}
}  // namespace

namespace {
class Probe : public engine::Component {};

// Components keep their object's transform at hand; one that was there before the rect transform replaced
// the plain one must reach the new one, as must those added after.
TEST_F(RectTransformTest, ComponentsReachTheRectTransformThatReplacedThePlainOne) {
  engine::GameObject* object = scene().CreateGameObject("Panel");
  engine::Component* before = object->AddComponent<Probe>();
  engine::Component* rect = object->AddComponent<RectTransform>();
  engine::Component* after = object->AddComponent<Probe>();
  EXPECT_EQ(object->transform(), rect);
  EXPECT_EQ(before->transform(), rect);
  EXPECT_EQ(after->transform(), rect);
  EXPECT_EQ(rect->transform(), rect);
}
}  // namespace
