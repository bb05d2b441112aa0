/*
 * Checks five easing curves at hand-computed points, at and beyond both ends of the 0 to 1 range,
 * and looked up by name, where near misses give nullopt.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

constexpr Ease kAllEases[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InOutSine};

TEST(EaseTest, CurvesAtSamplePoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // For example, OutQuad at 0.2 is 1 - 0.8 * 0.8 = 0.36, and InOutQuad at 0.75 is 1 - 2 * 0.25 *
  // 0.25 = 0.875.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InQuad, 0.8f, 0.64f},          {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.2f, 0.36f},         {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.5f, 0.5f},        {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.75f, 0.8535534f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f) << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(EaseTest, EndsAreExactAndOutOfRangeIsClamped) {
  for (Ease ease : kAllEases) {
    // Compared exactly, not nearly: a cosine curve must leave no rounding residue at either end.
    EXPECT_EQ(Evaluate(ease, 0), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1), 1.0f);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
  }
}

TEST(EaseTest, NamesMatchExactly) {
  EXPECT_EQ(EaseFromName("Linear"), Ease::Linear);
  EXPECT_EQ(EaseFromName("InQuad"), Ease::InQuad);
  EXPECT_EQ(EaseFromName("OutQuad"), Ease::OutQuad);
  EXPECT_EQ(EaseFromName("InOutQuad"), Ease::InOutQuad);
  EXPECT_EQ(EaseFromName("InOutSine"), Ease::InOutSine);
  // Wrong case and a trailing space count as unknown, so nothing is trimmed or folded.
  for (const char* unknown : {"", "outquad", "OutQuad ", "InOutCubic"}) {
    EXPECT_EQ(EaseFromName(unknown), std::nullopt) << '"' << unknown << '"';
  }
}

}  // namespace
