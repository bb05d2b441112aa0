#include "engine/render/WindowBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Texture.h"
#include "tests/render/RenderTestSupport.h"

using namespace engine;

namespace {

TEST(WindowBackendTest, OpensPortraitWindowDrawsAndReleasesTexturesOnDummyVideo) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Log::SetEcho(false);  // the dummy driver has no accelerated renderer, which the backend reports
  LogCapture log;
  auto texture = render_test::SolidTexture(4, 4);
  {
    auto backend = WindowBackend::Create();
    ASSERT_NE(backend, nullptr) << SDL_GetError();
    // The dummy screen is 1024 x 768: the 540 x 960 portrait window shrinks, in its shape, to fit it.
    EXPECT_EQ(backend->width(), 405);
    EXPECT_EQ(backend->height(), 720);
    EXPECT_TRUE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_RESIZABLE);
    backend->SetTargetFrameRate(1000);
    backend->Clear(Color::Black());
    backend->DrawTexture(*texture, {0, 0, 4, 4}, {{10, 10}, {4, 4}});
    EXPECT_NE(texture->For(backend->sdlRenderer()), nullptr);
    backend->Present();
  }
  // The upload died with its renderer; the texture still works on the next one.
  auto again = WindowBackend::Create();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(texture->For(again->sdlRenderer()), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  Log::SetEcho(true);
}

// The game asks through FramePacing; the window keeps its own settings until asked, then applies the request
// at its next present.
TEST(WindowBackendTest, AppliesTheRequestedFramePacingAtTheNextPresent) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Log::SetEcho(false);
  FramePacing::Reset();
  auto backend = WindowBackend::Create();
  ASSERT_NE(backend, nullptr) << SDL_GetError();
  backend->SetTargetFrameRate(1000);
  backend->Present();
  EXPECT_EQ(backend->targetFrameRate(), 1000);
  FramePacing::SetTargetFrameRate(500);
  FramePacing::SetVerticalSync(false);
  EXPECT_EQ(backend->targetFrameRate(), 1000);
  backend->Present();
  EXPECT_EQ(backend->targetFrameRate(), 500);
  EXPECT_EQ(backend->heldFrameRate(), 500);
  FramePacing::SetTargetFrameRate(0);
  backend->Present();
  // The dummy driver has no vertical sync, so without a target the window holds to 60 frames a second.
  EXPECT_FALSE(backend->verticalSyncActive());
  EXPECT_EQ(backend->heldFrameRate(), FrameLimiter::kDefaultFrameRate);
  FramePacing::Reset();
  Log::SetEcho(true);
}

}  // namespace
