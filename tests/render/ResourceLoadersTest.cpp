/*
 * Tests that turn asset paths into textures, sprites and fonts through Resources, over an assets
 * root built on disk for each test. The fixture's constructor writes the files and then points the
 * process-wide Resources root at them, and its destructor resets that root. The tests check the
 * result in two ways: by the pixels, sizes and pointers they get back, and by the warnings counted
 * in the captured log. Clearing the log between steps tells a first failure from a remembered one.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

// Reads one pixel straight from the surface's memory, so x and y must lie inside the image and the
// format must use four bytes a pixel. Rows are stepped by pitch because SDL may pad them beyond
// width * 4.
SDL_Color PixelOf(const Texture& texture, int x, int y) {
  const SDL_Surface* surface = texture.surface();
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  Uint32 value;
  // Copying the bytes avoids reading a Uint32 through a Uint8 pointer, which would break the
  // aliasing rules.
  std::memcpy(&value, row + x * 4, 4);
  SDL_Color c;
  SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// An assets root holding a red 40 × 20 SVG, a blue 30 × 10 PNG, a file that is neither, the build's default
// font under another name and a "font" that is text.
class ResourceLoadersTest : public testing_support::SceneFixture {
 protected:
  ResourceLoadersTest() {
    std::filesystem::create_directories(assets / "Icons");
    // Each temporary stream closes at the end of its statement, so the file is complete before
    // anything loads it.
    std::ofstream(assets / "Icons" / "flag.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
        << R"(<rect width="40" height="20" fill="#ff0000"/></svg>)";
    auto png = render_test::SolidTexture(30, 10, {0, 0, 255, 255});
    EXPECT_EQ(IMG_SavePNG(png->surface(), (assets / "Icons" / "tile.png").c_str()), 0);
    std::ofstream(assets / "Icons" / "broken.png") << "not an image at all";
    std::filesystem::create_directories(assets / "Fonts");
    // copy_file throws when the source is missing, so a build without its default font fails here
    // and not in a later expectation.
    std::filesystem::copy_file(SATCHEL_BINARY_DIR "/assets/Fonts/DefaultFont.ttf",
                               assets / "Fonts" / "Body.ttf");
    std::ofstream(assets / "Fonts" / "Fake.otf") << "not a font";
    Resources::SetRoot(assets.Path());
  }
  // The root belongs to Resources and would outlast the test. Members are destroyed after this
  // body, so the reset comes before assets goes away.
  ~ResourceLoadersTest() override { Resources::SetRoot(""); }

  testing_support::TempDirectory assets;
};

TEST_F(ResourceLoadersTest, LoadsPngAtItsOwnSizeAndSvgAtTheAskedSize) {
  // The asked size of 500 applies only to vector images: the PNG keeps its 30 × 10 pixels, which
  // at 100 pixels per unit makes it 0.3 units wide.
  auto png = Resources::LoadSprite("Icons/tile", 500);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->texture->width(), 30);
  EXPECT_EQ(png->texture->height(), 10);
  EXPECT_NEAR(png->worldSize().x, 0.3f, 1e-5f);
  EXPECT_EQ(PixelOf(*png->texture, 5, 5).b, 255);

  auto natural = Resources::LoadTexture("Icons/flag");
  ASSERT_TRUE(natural);
  EXPECT_EQ(natural->width(), 40);
  auto fitted = Resources::LoadTexture("Icons/flag", 80);  // fits an 80 × 80 box, keeping 2:1
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->width(), 80);
  EXPECT_EQ(fitted->height(), 40);
  const SDL_Color inside = PixelOf(*fitted, 40, 20);
  EXPECT_EQ(inside.r, 255);
  EXPECT_EQ(inside.g, 0);

  // Comparing shared pointers compares addresses, so equality here means the very same texture
  // object came back.
  EXPECT_EQ(Resources::LoadTexture("Icons/flag", 80), fitted);  // cached by path and size
  EXPECT_NE(Resources::LoadTexture("Icons/flag", 40), fitted);
}

TEST_F(ResourceLoadersTest, BadResourcesReadAsMissingWithAWarning) {
  const char* paths[] = {"Icons/none", "Icons/broken", "../outside", "/etc/passwd", ""};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    // Cleared for each path, so that every bad path has to bring a warning of its own.
    log.Clear();
    EXPECT_FALSE(Resources::LoadSprite(path));
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
  }
}

TEST_F(ResourceLoadersTest, HugeSvgSizeIsReduced) {
  // The flag is wider than it is tall, so its width is the side that meets the limit.
  auto texture = Resources::LoadTexture("Icons/flag", 1'000'000'000);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), Resources::kMaxImageSize);
  EXPECT_TRUE(log.Contains("reduced", LogLevel::Warning));
}

TEST_F(ResourceLoadersTest, SpriteRendererLoadsItsPathAndReloadsWhenItChanges) {
  auto* renderer = Create("Icon")->AddComponent<SpriteRenderer>();
  renderer->size = {0.8f, 0.8f};  // an SVG is drawn into this box
  renderer->spritePath = "Icons/flag";
  ASSERT_NE(renderer->sprite(), nullptr);
  // The 2:1 flag fits the 0.8 box as 0.8 × 0.4 units; extents are half of that, 0.4 and 0.2.
  EXPECT_NEAR(renderer->bounds().extents.x, 0.4f, 1e-5f);
  EXPECT_NEAR(renderer->bounds().extents.y, 0.2f, 1e-5f);

  renderer->spritePath = "Icons/tile";
  // A PNG ignores the size box: 30 pixels are 0.3 units, half of which is 0.15. Assigning the
  // field is enough, as the next query notices the new path.
  EXPECT_NEAR(renderer->bounds().extents.x, 0.15f, 1e-5f);

  renderer->spritePath = "Icons/none";
  EXPECT_EQ(renderer->sprite(), nullptr);
  EXPECT_NEAR(renderer->bounds().extents.x, 0.4f, 1e-5f);  // falls back to its size
  log.Clear();
  (void)renderer->sprite();
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);  // a failed path is not retried every frame
}

TEST_F(ResourceLoadersTest, FontsLoadThroughResourcesOncePerPathAndSize) {
  auto small = Resources::LoadFont("Fonts/Body", 20);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->pointSize(), 20);
  EXPECT_EQ(Resources::LoadFont("Fonts/Body", 20), small);
  auto large = Resources::LoadFont("Fonts/Body", 40);
  ASSERT_TRUE(large);
  EXPECT_GT(large->lineSkip(), small->lineSkip());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ResourceLoadersTest, BadFontsReadAsMissingAndAreReportedOnce) {
  const char* paths[] = {"Fonts/None", "Fonts/Fake", "../Fonts/Body",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    log.Clear();
    EXPECT_FALSE(Resources::LoadFont(path, 20));
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
    // The second attempt must fail as well but stay silent, which shows that the failure is
    // remembered.
    log.Clear();
    EXPECT_FALSE(Resources::LoadFont(path, 20));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  }
  // A point size of zero is refused even for a font that loads at other sizes.
  EXPECT_FALSE(Resources::LoadFont("Fonts/Body", 0));
}

}  // namespace
