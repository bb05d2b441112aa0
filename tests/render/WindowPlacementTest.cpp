/*
 * Follows a window's area from choice to storage to use. PlaceWindow is tested as a pure
 * calculation over lists of screen rectangles, WindowPlacementSetting as a round trip through a
 * settings store on disk, and WindowBackend by opening real SDL windows on the dummy driver. The
 * last test changes process-wide state, namely the log echo and the Resources root, and puts both
 * back at its end.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/WindowBackend.h"
#include "engine/render/WindowFit.h"
#include "engine/render/WindowPlacementSetting.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

TEST(WindowPlacementTest, OpensWhereThePlayerLeftItWhileThatStillFitsAScreen) {
  const WindowSize portrait{540, 960};
  const std::vector<WindowRect> twoScreens{{0, 0, 1920, 1050}, {1920, 0, 1366, 741}};
  struct Case {
    const char* what;
    std::optional<WindowRect> remembered;
    WindowRect expected;
  };
  // The expected numbers keep 48 pixels free at the top for the title bar. On the first screen
  // that leaves 1050 - 48 = 1002 rows, so the portrait window lands at x = (1920 - 540) / 2 = 690
  // and y = 48 + (1002 - 960) / 2 = 69. The 1000 × 2000 window shrinks to 1002 high and 501 wide,
  // and its x of 709.5 is cut to 709. A remembered y of 10 lies above 48, so that window is
  // centred again at its own size.
  for (const Case& c : std::vector<Case>{
           {"first start: the portrait size centred below the title bar", std::nullopt, {690, 69, 540, 960}},
           {"remembered on the first screen", WindowRect{100, 60, 700, 900}, {100, 60, 700, 900}},
           {"remembered on the second screen", WindowRect{2000, 100, 400, 600}, {2000, 100, 400, 600}},
           // The second screen was unplugged: the remembered size, fitted and centred on the first.
           {"remembered off every screen", WindowRect{5000, 100, 400, 600}, {760, 249, 400, 600}},
           // Taller than the screen now: fitted in its own shape.
           {"remembered size too big", WindowRect{0, 48, 1000, 2000}, {709, 48, 501, 1002}},
           // The title bar would be above the screen's top.
           {"title bar off the top", WindowRect{100, 10, 400, 600}, {760, 249, 400, 600}},
           {"a nonsense remembered size", WindowRect{0, 0, 0, -5}, {690, 69, 540, 960}},
       }) {
    const std::optional<WindowRect> placed = PlaceWindow(portrait, c.remembered, twoScreens);
    ASSERT_TRUE(placed) << c.what;
    EXPECT_EQ(*placed, c.expected) << c.what << ": " << placed->x << "," << placed->y << " " << placed->width
                                   << "x" << placed->height;
  }
  // With no screens there is nothing to fit against, so even a remembered area yields no
  // placement.
  EXPECT_EQ(PlaceWindow(portrait, WindowRect{1, 2, 3, 4}, {}), std::nullopt) << "no screen known";
}

TEST(WindowPlacementTest, TheStoreKeepsAWholeAreaOrNone) {
  testing_support::TempDirectory data;
  {
    // The first store is destroyed at the end of this block, so the second one can only learn the
    // area from what was written to the data directory.
    SettingsStore first(data.Path());
    EXPECT_EQ(WindowPlacementSetting::Load(first), std::nullopt);
    WindowPlacementSetting::Save(first, {-30, 40, 600, 800});  // a screen left of the first may be negative
  }
  SettingsStore store(data.Path());
  EXPECT_EQ(WindowPlacementSetting::Load(store), (WindowRect{-30, 40, 600, 800})) << "kept across starts";
  store.DeleteKey(WindowPlacementSetting::kHeightKey);
  EXPECT_EQ(WindowPlacementSetting::Load(store), std::nullopt) << "three keys of four are no area";
  // All four keys exist again, but a height of zero is no usable area either.
  store.SetInt(WindowPlacementSetting::kHeightKey, 0);
  EXPECT_EQ(WindowPlacementSetting::Load(store), std::nullopt);
}

// The dummy video driver's one screen is 1024 x 768.
TEST(WindowPlacementTest, TheWindowOpensAtTheRememberedAreaWithItsIcon) {
  // SDL reads this variable when its video system starts, so it must be set before the first
  // Create.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Log::SetEcho(false);  // the dummy driver has no accelerated renderer, which the backend reports
  LogCapture log;
  testing_support::TempDirectory assets;
  std::filesystem::create_directories(assets / "Sprites");
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_EQ(IMG_SavePNG(image, (assets / "Sprites/AppIcon.png").c_str()), 0);
  SDL_FreeSurface(image);
  // The icon is looked up as a resource, so the root has to be in place before the window is
  // created.
  Resources::SetRoot(assets.Path());
  {
    // Starting hidden lets the window be moved to its remembered area before it is first seen;
    // ShowAt then does both.
    auto backend = WindowBackend::Create({.startHidden = true, .iconResource = "Sprites/AppIcon"});
    ASSERT_NE(backend, nullptr) << SDL_GetError();
    EXPECT_FALSE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_SHOWN);
    backend->ShowAt(WindowRect{50, 60, 300, 500});
    EXPECT_TRUE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_SHOWN);
    EXPECT_EQ(backend->CurrentArea(), (WindowRect{50, 60, 300, 500}));
    EXPECT_FALSE(log.Contains("Sprites/AppIcon")) << "the icon loads";
  }
  // A missing icon is reported and the window opens anyway.
  auto backend = WindowBackend::Create({.startHidden = false, .iconResource = "Sprites/Missing"});
  ASSERT_NE(backend, nullptr);
  // The capture still holds everything since the start of the test, but this path is first asked
  // for by the second window, so the warning must be its own.
  EXPECT_TRUE(log.Contains("Sprite \"Sprites/Missing\" not found", LogLevel::Warning));
  Resources::SetRoot({});
  Log::SetEcho(true);
}

}  // namespace
