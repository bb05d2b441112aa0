/*
 * Checks that a LogCapture holds the formatted lines logged after its construction, each under its
 * own level, and not the ones before.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(LogTest, CaptureSeesLinesOfItsLifetimeWithLevels) {
  Log::Info("before");
  LogCapture capture;
  Log::Info("Spawn Wave {0}", 3);
  Log::Warning("enemyTarget is null!");
  EXPECT_TRUE(capture.Contains("Spawn Wave 3", LogLevel::Info));
  EXPECT_FALSE(capture.Contains("Spawn Wave 3", LogLevel::Warning));
  EXPECT_FALSE(capture.Contains("before"));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}
