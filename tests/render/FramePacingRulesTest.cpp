// The window's pacing rules on a fake clock, and the first window's size on screens of several sizes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/FrameLimiter.h"
#include "engine/render/WindowFit.h"

using namespace engine;

namespace {

constexpr uint64_t kTicksPerSecond = 6000;  // a frame at 60 a second is 100 ticks

TEST(FrameLimiterTest, HoldsTheGamesTargetElseSixtyWithoutVerticalSyncElseNothing) {
  struct Case {
    int target;
    bool verticalSync;
    int held;
  };
  for (const Case& c : std::vector<Case>{
           {0, false, 60}, {0, true, 0}, {75, false, 75}, {30, true, 30}, {-1, false, 60}, {-1, true, 0}}) {
    EXPECT_EQ(FrameLimiter::RateFor(c.target, c.verticalSync), c.held)
        << "target " << c.target << ", vertical sync " << c.verticalSync;
  }
}

TEST(FrameLimiterTest, AnIdleLoopWaitsOutEachFrameSoSixtyFramesTakeASecond) {
  FrameLimiter limiter;
  limiter.SetRate(60);
  // Frames that take no time at all: the loop would spin without the waits.
  uint64_t now = 1000;
  uint64_t waited = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const uint64_t wait = limiter.TicksToWait(now, kTicksPerSecond);
    waited += wait;
    now += wait;
  }
  EXPECT_EQ(waited, 59u * 100u);  // the first frame starts at once, each later one a frame after the last
}

TEST(FrameLimiterTest, WorkTakenByAFrameComesOffItsWaitAndAStallIsNotCaughtUp) {
  FrameLimiter limiter;
  limiter.SetRate(60);
  EXPECT_EQ(limiter.TicksToWait(1000, kTicksPerSecond), 0u);
  EXPECT_EQ(limiter.TicksToWait(1030, kTicksPerSecond), 70u);  // 30 ticks of work, 70 left of the frame
  EXPECT_EQ(limiter.TicksToWait(1200, kTicksPerSecond), 0u);   // a slow frame: no wait
  // A stall of seconds: the schedule starts afresh rather than letting frames rush to make up the time.
  EXPECT_EQ(limiter.TicksToWait(50000, kTicksPerSecond), 0u);
  EXPECT_EQ(limiter.TicksToWait(50010, kTicksPerSecond), 90u);
}

TEST(FrameLimiterTest, NoRateNeverWaits) {
  FrameLimiter limiter;
  limiter.SetRate(0);
  for (uint64_t now : {1u, 2u, 3u}) EXPECT_EQ(limiter.TicksToWait(now, kTicksPerSecond), 0u);
}

TEST(WindowFitTest, TheFirstWindowKeepsItsShapeAndFitsTheScreenBelowItsTitleBar) {
  struct Case {
    WindowSize usable;
    WindowSize expected;
  };
  const WindowSize portrait{540, 960};
  for (const Case& c : std::vector<Case>{
           {{1920, 1050}, {540, 960}},  // fits: never grown
           {{1366, 741}, {389, 693}},   // a 768-pixel laptop screen below its panel
           {{1024, 768}, {405, 720}},
           {{300, 2000}, {300, 533}},  // a narrow screen limits the width
           {{0, 0}, {540, 960}},       // no usable bounds reported: the asked size
       }) {
    const WindowSize fitted = FitWindowToScreen(portrait, c.usable);
    EXPECT_EQ(fitted, c.expected) << c.usable.width << "x" << c.usable.height << " gave " << fitted.width
                                  << "x" << fitted.height;
  }
}

}  // namespace
