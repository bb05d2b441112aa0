/*
 * Builds small UI trees, draws them offscreen and checks the pixels that come out. A test adds
 * images and texts under the fixture's canvas, steps a frame so that the overlay draws them, and
 * reads the result back; a changed property shows only after another step. Flat colours are
 * compared at single points, while text, whose glyph shapes are not known here, is judged by
 * counting pixels of its colour within an area. The text cache is checked through the renderer's
 * own count instead.
 */
#include "engine/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SortingOverride.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

// Black is also what an undrawn pixel reads as, so the tests use it to mean that nothing is there.
constexpr Rgba8 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// Compares red, green and blue, each within the tolerance inclusive, and ignores alpha. The
// default of 2 absorbs rounding: half of 255 is 127.5, which may be stored as 127 or 128.
bool Near(Rgba8 actual, Rgba8 expected, int tolerance = 2) {
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

// The default 540 × 960 screen drawn offscreen: the 1080 × 1920 canvas shows at half size, its centre at
// pixel (270, 480).
class UiRendererTest : public testing_support::UiFixture {
 protected:
  UiRendererTest() : backend(OffscreenBackend::Create(Screen::kDefaultWidth, Screen::kDefaultHeight)) {
    scene().GetSystem<RenderSystem>().SetBackend(backend.get());
    // Built and hooked up by hand instead of through UiRenderer::Install, so the fixture keeps a
    // pointer on which a test can call cachedTextCount().
    renderer = std::make_shared<UiRenderer>(scene());
    scene().GetSystem<RenderSystem>().AddOverlay([this](RenderBackend& b) { renderer->Draw(b); });
    canvas = MakeCanvas();
  }

  // Without a parent the image goes directly under the canvas. The order of calls matters, as a
  // later sibling draws over an earlier one.
  Image* AddImage(const char* name, Vec2 position, Vec2 size, Color color, GameObject* parent = nullptr) {
    auto* image = MakeImage(name, parent ? parent : canvas, position, size)->GetComponent<Image>();
    image->color = color;
    return image;
  }
  // The rect is centred on the canvas, so a width of 600 runs from -300 to 300. The text is pure
  // red to let CountNear tell it from the black background.
  Text* AddText(const char* name, const std::string& content, Vec2 size, TextAnchor alignment) {
    RectTransform* rect = MakeRect(name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->text = content;
    text->fontSize = 60;
    text->color = {1, 0, 0, 1};
    text->alignment = alignment;
    return text;
  }
  // The pixel under a point given in canvas units from the canvas's centre.
  Rgba8 At(Vec2 canvasPoint) const {
    // Two canvas units make one pixel, and y grows upwards: {-250, 120} reads pixel (145, 540).
    return backend->ReadPixel(270 + static_cast<int>(canvasPoint.x / 2),
                              480 + static_cast<int>(canvasPoint.y / 2));
  }
  // Pixels of roughly `color` in the canvas-unit rectangle.
  int CountNear(const Rect& area, Rgba8 color, int tolerance = 60) const {
    int count = 0;
    // A step of two canvas units samples each pixel once, and the far edges are left out: a 200 x
    // 200 area gives 100 x 100 samples. The wide default tolerance also accepts glyph edges that
    // are slightly blended.
    for (float y = area.y; y < area.y + area.height; y += 2)
      for (float x = area.x; x < area.x + area.width; x += 2) count += Near(At({x, y}), color, tolerance);
    return count;
  }

  std::unique_ptr<OffscreenBackend> backend;
  std::shared_ptr<UiRenderer> renderer;
  GameObject* canvas;
};

TEST_F(UiRendererTest, SimpleImagesDrawTheirSpriteOrTheirColourLaterSiblingsOnTop) {
  const Sprite twoTone =
      Sprite::FromTexture(render_test::TwoToneTexture(20, 20, {255, 0, 0, 255}, {0, 0, 255, 255}));
  Image* picture = AddImage("Picture", {-200, 0}, {200, 200}, Color::White());
  // The image is given the address of a local, which lives until the test ends and so through both
  // frames.
  picture->SetResolvedSprite(&twoTone);
  AddImage("Plain", {200, 0}, {200, 200}, {0, 1, 0, 1});
  AddImage("Over", {260, 0}, {40, 40}, {0, 0, 1, 1});  // a later sibling, on top of Plain
  StepFrames(1);

  // The picture spans x from -300 to -100, its left half red and its right half blue. The point
  // {0, 0} lies in the gap before Plain, which starts at 100, and {-200, 120} lies 20 units above
  // the picture.
  EXPECT_EQ(At({-250, 0}), kRed);
  EXPECT_EQ(At({-150, 0}), kBlue);
  EXPECT_EQ(At({150, 0}), kGreen);
  EXPECT_EQ(At({260, 0}), kBlue);
  EXPECT_EQ(At({0, 0}), kBlack);
  EXPECT_EQ(At({-200, 120}), kBlack);

  // Tint multiplies; keeping the aspect fits the 1:1 picture into the middle of a wide rect.
  picture->color = {0.5f, 1, 1, 1};
  // The rect now spans -400 to 0, but the fitted picture stays 200 wide, from -300 to -100. So
  // -250 is still in its red half, and -380 falls in the empty strip beside it.
  picture->rectTransform()->SetSizeDelta({400, 200});
  picture->preserveAspect = true;
  StepFrames(1);
  EXPECT_TRUE(Near(At({-250, 0}), {128, 0, 0, 255}));
  EXPECT_EQ(At({-380, 0}), kBlack);
}

// One setting of a filled image with two points to probe. What `origin` means depends on the
// method: for the radial fill 0 is the bottom, 1 the right and 2 the top; for the horizontal one 0
// is the left and 1 the right; for the vertical one 1 is the top.
struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  Vec2 filled;    // a point in the rect's own space, which runs -100 .. 100 on both axes
  Vec2 unfilled;  // one that must stay empty
};

TEST_F(UiRendererTest, FilledImagesShowOnlyTheirFilledPart) {
  // The radial points follow from the swept angle. Clockwise from the bottom goes left first, so
  // 25% covers the lower-left quarter. 60% from the right sweeps 216 degrees, through the bottom
  // and the left to 36 degrees above it; {-60, 40} is about 34 degrees above the left, just
  // inside. 90% leaves a 36 degree wedge to the right of the bottom, which holds {5, -90} but not
  // {60, -60}, at 45 degrees.
  const FillCase cases[] = {
      {"radial 25% from bottom, clockwise",
       Image::FillMethod::Radial360,
       0,
       true,
       0.25f,
       {-50, -50},
       {50, -50}},
      {"radial 25% from bottom, clockwise, not above",
       Image::FillMethod::Radial360,
       0,
       true,
       0.25f,
       {-50, -50},
       {-50, 50}},
      {"radial 25% from top, counter-clockwise",
       Image::FillMethod::Radial360,
       2,
       false,
       0.25f,
       {-50, 50},
       {50, 50}},
      {"radial 60% from right, clockwise", Image::FillMethod::Radial360, 1, true, 0.6f, {-60, 40}, {60, 20}},
      {"radial 90% leaves the last tenth empty",
       Image::FillMethod::Radial360,
       0,
       true,
       0.9f,
       {60, -60},
       {5, -90}},
      {"horizontal 30% from left", Image::FillMethod::Horizontal, 0, true, 0.3f, {-80, 0}, {0, 0}},
      {"horizontal 30% from right", Image::FillMethod::Horizontal, 1, true, 0.3f, {80, 0}, {0, 0}},
      {"vertical 50% from top", Image::FillMethod::Vertical, 1, true, 0.5f, {0, 60}, {0, -60}},
  };
  // Centred on the canvas, so a point in the rect's own space is also the canvas point that At
  // expects.
  Image* image = AddImage("Fill", {0, 0}, {200, 200}, {0, 1, 0, 1});
  image->type = Image::Type::Filled;
  // One image serves all cases, so every fill property is set again each round and nothing carries
  // over from the case before.
  for (const FillCase& fill : cases) {
    SCOPED_TRACE(fill.name);
    image->fillMethod = fill.method;
    image->fillOrigin = fill.origin;
    image->fillClockwise = fill.clockwise;
    image->fillAmount = fill.amount;
    StepFrames(1);
    EXPECT_EQ(At(fill.filled), kGreen);
    EXPECT_EQ(At(fill.unfilled), kBlack);
  }
  image->fillAmount = 0;
  StepFrames(1);
  EXPECT_EQ(CountNear({-100, -100, 200, 200}, kGreen), 0);
}

TEST_F(UiRendererTest, CanvasGroupAlphaMultipliesDownTheTree) {
  GameObject* group = MakeRect("Group", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400})->gameObject();
  // White at alpha 0.5 over black gives about 128. The second image's own 0.5 multiplies with the
  // group's to 0.25, which gives about 64.
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  AddImage("Half", {-100, 0}, {100, 100}, Color::White(), group);
  Image* quarter = AddImage("Quarter", {100, 0}, {100, 100}, {1, 1, 1, 0.5f}, group);
  StepFrames(1);
  EXPECT_TRUE(Near(At({-100, 0}), {128, 128, 128, 255})) << int(At({-100, 0}).r);
  EXPECT_TRUE(Near(At({100, 0}), {64, 64, 64, 255})) << int(At({100, 0}).r);

  // A nested group multiplies with the outer one: 0.5 times 0 leaves nothing to draw.
  quarter->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
  StepFrames(1);
  EXPECT_EQ(At({100, 0}), kBlack);
}

TEST_F(UiRendererTest, TextDrawsInItsColourWithinItsRectAtItsAlignment) {
  Text* text = AddText("Label", "Hello world", {600, 200}, TextAnchor::MiddleLeft);
  StepFrames(1);
  EXPECT_GT(CountNear({-300, -100, 300, 200}, kRed), 20);  // the left half
  // The text starts at the left edge, -300, and must end before 150, so the rect's last quarter
  // stays empty.
  EXPECT_EQ(CountNear({150, -100, 150, 200}, kRed), 0);
  EXPECT_EQ(CountNear({-540, -960, 1080, 850}, kRed), 0);  // nothing below the rect

  text->alignment = TextAnchor::MiddleRight;
  StepFrames(1);
  EXPECT_GT(CountNear({0, -100, 300, 200}, kRed), 20);
  EXPECT_EQ(CountNear({-300, -100, 150, 200}, kRed), 0);

  // Wrapping within a narrow rect stacks the words: ink above and below the middle, none beside the rect.
  text->text = "one two three four";
  text->alignment = TextAnchor::MiddleCenter;
  // At font size 60 the four words do not fit on a line of 260 units, so they must wrap. The two
  // areas counted below leave out the band from -40 to 40, so a single line in the middle would
  // not satisfy them.
  text->rectTransform()->SetSizeDelta({260, 600});
  StepFrames(1);
  EXPECT_GT(CountNear({-130, 40, 260, 200}, kRed), 10);
  EXPECT_GT(CountNear({-130, -240, 260, 200}, kRed), 10);
  EXPECT_EQ(CountNear({140, -300, 300, 600}, kRed), 0);
}

TEST_F(UiRendererTest, AnOutlineRimsTheGlyphsUnderTheTextAndFadesWithIt) {
  Text* text = AddText("Number", "88", {400, 200}, TextAnchor::MiddleCenter);
  const Rect area{-200, -100, 400, 200};
  StepFrames(1);
  // The amount of ink depends on the font, so the count without an outline becomes the yardstick
  // for the limits below.
  const int red = CountNear(area, kRed);
  EXPECT_EQ(CountNear(area, kBlue), 0);

  text->outlineColor = {0, 0, 1, 1};
  text->outlineWidth = 6;
  StepFrames(1);
  EXPECT_GT(CountNear(area, kBlue), red / 4);             // a rim around the strokes
  EXPECT_GT(CountNear(area, kRed), red / 2);              // the glyphs stay on top
  EXPECT_EQ(CountNear({220, -100, 200, 200}, kBlue), 0);  // nothing far outside the text

  // Only the text's own alpha changes; outlineColor stays opaque. The blue can vanish only if the
  // outline's alpha is scaled by the text's.
  text->color.a = 0;  // the whole label faded out takes its outline along
  StepFrames(1);
  EXPECT_EQ(CountNear(area, kBlue), 0);
}

TEST_F(UiRendererTest, RenderedTextsAreReusedAndUnusedOnesDropped) {
  Text* text = AddText("Counter", "0", {400, 100}, TextAnchor::MiddleCenter);
  StepFrames(5);
  EXPECT_EQ(renderer->cachedTextCount(), 1u);
  text->color = {1, 0, 0, 0.5f};  // a fade tints the same rendered text
  StepFrames(1);
  EXPECT_EQ(renderer->cachedTextCount(), 1u);

  // Each frame shows a different string, so a cache that dropped nothing would end with 5 *
  // kTextCacheFrames entries. The limit below allows about two cache lifetimes' worth, which
  // leaves room for entries that are removed somewhat late.
  for (int frame = 0; frame < 5 * UiRenderer::kTextCacheFrames; ++frame) {
    text->text = std::to_string(frame);
    StepFrames(1);
  }
  EXPECT_LE(renderer->cachedTextCount(), 2u * UiRenderer::kTextCacheFrames + 1);
}

TEST_F(UiRendererTest, ASortingOverrideLiftsASubtreeAboveTheRestOfItsCanvasInItsOrder) {
  // Three overlapping squares, each a panel with a child, in hierarchy order red, green, blue.
  Image* red = AddImage("Red", {0, 0}, {200, 200}, {1, 0, 0, 1});
  AddImage("RedChild", {60, 0}, {40, 40}, {1, 1, 1, 1}, red->gameObject());
  // The squares span -100 to 100, -80 to 120 and -60 to 140. All three cover {0, 0}, while {110,
  // 0} is past red's edge and shows only whether green or blue is on top.
  Image* green = AddImage("Green", {20, 0}, {200, 200}, {0, 1, 0, 1});
  AddImage("Blue", {40, 0}, {200, 200}, {0, 0, 1, 1});
  StepFrames(1);
  EXPECT_EQ(At({0, 0}), kBlue);

  auto* lifted = red->gameObject()->AddComponent<SortingOverride>();
  lifted->sortingOrder = 2;
  green->gameObject()->AddComponent<SortingOverride>()->sortingOrder = 1;
  StepFrames(1);
  EXPECT_EQ(At({0, 0}), kRed);                          // the highest order last, over green and blue
  EXPECT_EQ(At({60, 0}), (Rgba8{255, 255, 255, 255}));  // with what lies below it
  EXPECT_EQ(At({110, 0}), kGreen);                      // green, lifted less, still over blue

  // A disabled override no longer counts, so red falls back to its place in the hierarchy. Green
  // keeps its order of 1 and comes out on top.
  lifted->SetEnabled(false);
  StepFrames(1);
  EXPECT_EQ(At({0, 0}), kGreen);
}

}  // namespace
