#include "game/foundation/MathUtilities.h"

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "tests/support/SceneFixture.h"

using namespace BrindlewoodGames;
using engine::Bounds;
using engine::Vec3;

namespace {

// Draws nothing; reports a fixed world box, as a sprite renderer would from its sprite and transform.
class BoxRenderer : public engine::Renderer {
 public:
  explicit BoxRenderer(Bounds box) : _box(box) {}
  Bounds bounds() const override { return _box; }

 private:
  Bounds _box;
};

Bounds Span(float minX, float maxX, float minY = 0, float maxY = 1) {
  return {{(minX + maxX) / 2, (minY + maxY) / 2, 0}, {(maxX - minX) / 2, (maxY - minY) / 2, 0}};
}

TEST(MathUtilitiesTest, PercentAndColourChannel) {
  struct Case {
    float percent, whole, expected;
  };
  // The result is the whole reduced by the percentage: 10 percent off 200 leaves 180. It isn't
  // clamped, so 150 percent off 10 gives -5.
  const Case cases[] = {{10, 200, 180}, {0, 200, 200}, {100, 50, 0}, {150, 10, -5}, {25, -40, -30}};
  for (const Case& test : cases)
    EXPECT_FLOAT_EQ(MathUtilities::getPercent(test.percent, test.whole), test.expected);
  EXPECT_FLOAT_EQ(MathUtilities::getColorPercentage(255), 1.0f);
  EXPECT_FLOAT_EQ(MathUtilities::getColorPercentage(51), 0.2f);
}

class GetObjectSizeTest : public testing_support::SceneFixture {};

TEST_F(GetObjectSizeTest, CoversEveryActiveRendererBelowTheObject) {
  engine::GameObject* unit = Create("Unit");
  unit->AddComponent<BoxRenderer>(Span(-1, 1));
  engine::GameObject* arm = Create("Arm", unit);
  arm->AddComponent<BoxRenderer>(Span(0.5f, 3, -2, 0.5f));
  engine::GameObject* hidden = Create("Hidden", arm);
  hidden->AddComponent<BoxRenderer>(Span(-50, 50, -50, 50));
  // Counting this box would make the size 100 by 100.
  hidden->SetActive(false);

  const Vec3 size = MathUtilities::GetObjectSize(unit);
  // The union runs from -1 to 3 across and from -2 to 1 upwards, hence 4 by 3.
  EXPECT_FLOAT_EQ(size.x, 4);
  EXPECT_FLOAT_EQ(size.y, 3);
  EXPECT_FLOAT_EQ(size.z, 0);
}

TEST_F(GetObjectSizeTest, NothingDrawnOrNoObjectIsZero) {
  EXPECT_EQ(MathUtilities::GetObjectSize(Create("Empty")), Vec3{});
  // Checked before the null call, because the log keeps its messages and that call adds this very
  // warning.
  EXPECT_FALSE(log.Contains("enemyTarget is null!"));
  EXPECT_EQ(MathUtilities::GetObjectSize(nullptr), Vec3{});
  EXPECT_TRUE(log.Contains("enemyTarget is null!", engine::LogLevel::Warning));
}

}  // namespace
